#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/log.h"

using namespace Engine;

namespace {

TEST(Log, CaptureCountsExactLinesByLevel) {
  LogCapture log;
  Log::Info("[A] one");
  Log::Warning("[A] one");
  Log::Error("[B] two");
  EXPECT_EQ(log.Count("[A] one"), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[A] one"), 1);
  EXPECT_EQ(log.Count("[A] on"), 0);
  EXPECT_EQ(log.CountContaining("[A]"), 2);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  {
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
  for (int i = 0; i < 2000; ++i) {
    LogCapture brief;
    Log::Info("[Main] tick");
    ASSERT_GE(brief.Count("[Main] tick"), 1);
  }
  stop = true;
  worker.join();
  EXPECT_GT(quiet.Count("[Worker] busy"), 0);
}

}  // namespace
