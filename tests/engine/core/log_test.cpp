#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/log_tag.h"

using namespace Engine;

namespace {

TEST(Log, CaptureCountsExactLinesByLevel) {
  LogCapture log;
  Log::Info("[A] one");
  Log::Warning("[A] one");
  Log::Error("[B] two");
  EXPECT_EQ(log.Count("[A] one"), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[A] one"), 1);
  // Count compares whole lines, so a prefix matches nothing; CountContaining takes substrings.
  EXPECT_EQ(log.Count("[A] on"), 0);
  EXPECT_EQ(log.CountContaining("[A]"), 2);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  {
    // The inner capture holds only lines logged during its own life, and the outer one receives
    // them too.
    LogCapture inner;
    Log::Info("[C] inner");
    EXPECT_EQ(inner.Entries().size(), 1u);
  }
  EXPECT_TRUE(log.Contains("[C] inner"));
  log.Clear();
  EXPECT_TRUE(log.Entries().empty());
}

TEST(Log, CapturesMayEndWhileAnotherThreadLogs) {
  std::atomic<bool> stop{false}, started{false};
  LogCapture quiet;  // keeps the worker's lines off standard error
  std::thread worker([&] {
    while (!stop) {
      Log::Info("[Worker] busy");
      started = true;
    }
  });
  while (!started) std::this_thread::yield();
  // By now the worker has logged at least once, so captures are created and destroyed while it
  // runs.
  for (int i = 0; i < 2000; ++i) {
    LogCapture brief;
    Log::Info("[Main] tick");
    ASSERT_GE(brief.Count("[Main] tick"), 1);
  }
  stop = true;
  worker.join();
  EXPECT_GT(quiet.Count("[Worker] busy"), 0);
}

constexpr LogTag kTag{"Sample"};

int Halve(int value) {
  MFN_WARN_FAIL_COND_V(value % 2 != 0, -1, kTag, "odd value " + std::to_string(value));
  MFN_ERR_FAIL_COND_V(value < 0, -2, kTag, "negative value");
  return value / 2;
}
constexpr int kFirstCheckLine = __LINE__ - 4;

// The fail-soft checks log one line with the tag's prefix and return their
// value only when the condition holds; the message is built only then. In
// debug builds the line goes on to name the check's condition, function,
// file (from the checkout's root) and line; release builds log the message alone.
TEST(Log, FailChecksLogWithTheTagAndReturnTheirValue) {
  LogCapture log;
  struct Case {
    int in, out;
    LogLevel level;
    const char* message;
    const char* condition;
    int line;
  } cases[] = {{8, 4, LogLevel::Info, nullptr, nullptr, 0},
               {3, -1, LogLevel::Warning, "[Sample] odd value 3", "value % 2 != 0", kFirstCheckLine},
               {-4, -2, LogLevel::Error, "[Sample] negative value", "value < 0", kFirstCheckLine + 1}};
  for (const Case& k : cases) {
    log.Clear();
    EXPECT_EQ(Halve(k.in), k.out) << k.in;
    if (!k.message) {
      EXPECT_TRUE(log.Entries().empty()) << k.in;
      continue;
    }
    ASSERT_EQ(log.Entries().size(), 1u) << k.in;
    EXPECT_EQ(log.Count(k.level, k.message), 1) << k.in;
#ifdef NDEBUG
    const std::string where;
#else
    const std::string where = std::string("check \"") + k.condition +
                              "\" held in Halve, tests/engine/core/log_test.cpp:" + std::to_string(k.line);
#endif
    EXPECT_EQ(log.Entries()[0].where, where);
    EXPECT_EQ(Log::Text(log.Entries()[0]), where.empty() ? k.message : k.message + (" (" + where + ")"));
  }
  kTag.Info("plain");
  EXPECT_EQ(log.Count(LogLevel::Info, "[Sample] plain"), 1);
}

}  // namespace
