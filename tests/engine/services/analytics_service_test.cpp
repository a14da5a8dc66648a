/*
 * Records events through the analytics service and checks what ends up in its events file, which
 * is read back one JSON object per line. A listener subscribed in the same test gets each event
 * too, so disk and memory are compared for the same calls. Further tests follow the file through
 * its rotation by size, check that initialisation and consent answers arrive only when a frame
 * runs, and point the data path at a folder that cannot be made.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using Engine::AnalyticsService;

// A missing file gives an empty vector, so the caller's size check reports it. A line that is not
// valid JSON makes parse throw, which fails the test. ordered_json keeps keys as they stand in the
// file, which the parameter order check relies on.
std::vector<nlohmann::ordered_json> ReadEvents() {
  std::vector<nlohmann::ordered_json> out;
  auto text = Engine::Files::ReadText(AnalyticsService::EventsFilePath());
  if (!text) return out;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

using AnalyticsServiceTest = EngineTest;

TEST_F(AnalyticsServiceTest, EventsAreAppendedAsJsonLinesAndReachListeners) {
  std::vector<Engine::AnalyticsEvent> heard;
  AnalyticsService::Recorded().Subscribe([&](const Engine::AnalyticsEvent& e) { heard.push_back(e); });

  AnalyticsService::RecordEvent("Screen", Engine::AnalyticsParameters{{"CustomName", std::string("s01_MainMenu")}});
  AnalyticsService::RecordEvent("Alert", Engine::AnalyticsParameters{{"b", true}, {"a", false}});
  AnalyticsService::RecordEvent("AllComplete");
  AnalyticsService::RecordEvent("Empty", Engine::AnalyticsParameters{});

  auto events = ReadEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["name"], "Screen");
  EXPECT_EQ(events[0]["parameters"]["CustomName"], "s01_MainMenu");
  // Parameter order and value types survive.
  EXPECT_EQ(events[1]["parameters"].dump(), R"({"b":true,"a":false})");
  // No map and an empty map are different events.
  EXPECT_FALSE(events[2].contains("parameters"));
  EXPECT_EQ(events[3]["parameters"].dump(), "{}");

  // No frame has run since the events were recorded, so listeners are called from within
  // RecordEvent itself.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_FALSE(heard[2].parameters.has_value());
  EXPECT_TRUE(heard[3].parameters.has_value());
}

TEST_F(AnalyticsServiceTest, AFullEventsFileBecomesTheOldGenerationAndANewOneStarts) {
  // Lines of one length, three to a full file.
  const size_t line = AnalyticsService::ToJsonLine({"E1", std::nullopt}).size() + 1;
  // The size counts the newline after each line, hence the one added above. The limit is exactly
  // three lines, so a fourth no longer fits.
  AnalyticsService::SetRotateBytes(3 * line);
  Engine::LogCapture log;
  // The numbers stay at one digit on purpose: "E10" would make a longer line and move the point of
  // rotation. E1 to E3 fill the first file and E4 to E6 the second, and the second rotation
  // overwrites the old generation that held E1 to E3.
  for (int i = 1; i <= 8; ++i) AnalyticsService::RecordEvent("E" + std::to_string(i));
  const std::string path = AnalyticsService::EventsFilePath();
  auto names = [](const std::string& file) {
    std::string out;
    std::istringstream lines(Engine::Files::ReadText(file).value_or(""));
    for (std::string l; std::getline(lines, l);) out += nlohmann::json::parse(l)["name"].get<std::string>() + " ";
    return out;
  };
  // Rotated before the fourth and the seventh: the newest in the file, the
  // three before them in the one old generation kept.
  EXPECT_EQ(names(path), "E7 E8 ");
  EXPECT_EQ(names(path + ".1"), "E4 E5 E6 ");
  EXPECT_FALSE(Engine::Files::Exists(path + ".2"));
  EXPECT_EQ(log.CountContaining("[AnalyticsService] Rotated " + path), 2);
}

TEST_F(AnalyticsServiceTest, InitialisationAndConsentCheckAnswerInALaterFrame) {
  bool initialised = false;
  AnalyticsService::InitializeAsync([&] { initialised = true; });
  EXPECT_FALSE(initialised);
  Frames(1);
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(AnalyticsService::IsInitialized());

  std::vector<Engine::ConsentCheckResult> answers;
  AnalyticsService::SetRequiredConsents({"analytics"});
  AnalyticsService::CheckForRequiredConsents([&](const Engine::ConsentCheckResult& r) { answers.push_back(r); });
  // Set between two checks that are both still unanswered. The first must still succeed, so a
  // result is fixed when the check is made and not when its answer is delivered.
  AnalyticsService::SetConsentCheckFailure(Engine::ConsentCheckErrorReason::NoInternetConnection);
  AnalyticsService::CheckForRequiredConsents([&](const Engine::ConsentCheckResult& r) { answers.push_back(r); });
  EXPECT_TRUE(answers.empty());
  Frames(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].consents, std::vector<std::string>{"analytics"});
  EXPECT_FALSE(answers[1].ok);
  EXPECT_STREQ(Engine::ConsentCheckErrorReasonName(answers[1].reason), "NoInternetConnection");
}

TEST_F(AnalyticsServiceTest, UnwritableFolderIsLoggedAndListenersStillHear) {
  // The kernel lets nobody create folders under /proc, root included, so the write fails whichever
  // user runs the test.
  Engine::Application::SetPersistentDataPath("/proc/marrowfen-no-such-folder");
  int heard = 0;
  AnalyticsService::Recorded().Subscribe([&](const Engine::AnalyticsEvent&) { ++heard; });
  Engine::LogCapture log;
  AnalyticsService::RecordEvent("Screen");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(log.CountContaining("[AnalyticsService] Could not write event 'Screen'"), 1);
}

}  // namespace
}  // namespace Marrowfen::Testing
