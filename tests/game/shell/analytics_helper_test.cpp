/*
 * Calls the analytics helper's logging operations and checks what reaches the analytics service's
 * events file. The first test reads the file back and compares each event as text, so names,
 * values and parameter order all count. The second starts the helper as a component, with and
 * without a failing consent check, and looks at the service's state and the error log instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/core.h"
#include "engine/core/files.h"
#include "engine/services/analytics_service.h"
#include "game/shell/shell.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using MFN::AnalyticsHelper;
using C = MFN::Globals::CHARACTERS;

class AnalyticsHelperTest : public EngineTest {
 protected:
  // The events file, one JSON value per line.
  static std::vector<nlohmann::ordered_json> Written() {
    // The ordered JSON type keeps keys as they were written; the plain one would sort them and
    // hide a change of order.
    std::vector<nlohmann::ordered_json> out;
    // A file that cannot be read counts as empty, so the caller sees no events and fails on its
    // size check.
    std::istringstream lines(Engine::Files::ReadText(Engine::AnalyticsService::EventsFilePath()).value_or(""));
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
};

// Each operation's event, with its parameters in order, and with no helper in the scene.
TEST_F(AnalyticsHelperTest, EventsCarryTheirNamesAndParameters) {
  AnalyticsHelper::LogScreen(MFN::Globals::SCENE_NAMES::s03_ComputerMap);
  AnalyticsHelper::LogAlert(C::Colonel_Wemby, true, false, false);
  AnalyticsHelper::LogAlert(C::Dusk, false, true, true);
  AnalyticsHelper::LogPaintingOpened(C::Nib);
  AnalyticsHelper::LogPaintingSaved(C::Quibble);
  AnalyticsHelper::LogAllComplete();
  AnalyticsHelper::LogPaintingPermissions(false);

  // Seven entries from nine literals: each RescueAlert is two adjacent strings that the compiler
  // joins, so no comma may go between them. AllComplete has no parameters key at all, not an empty
  // one.
  const char* expected[] = {
      R"({"name":"Screen","parameters":{"CustomName":"s03_ComputerMap"}})",
      R"({"name":"RescueAlert","parameters":{"MFN_Character_Name":"Colonel_Wemby","MFN_Button_MapAlert":true,)"
      R"("MFN_Button_UiAlertButton":false,"MFN_All_Completed":false}})",
      R"({"name":"RescueAlert","parameters":{"MFN_Character_Name":"Dusk","MFN_Button_MapAlert":false,)"
      R"("MFN_Button_UiAlertButton":true,"MFN_All_Completed":true}})",
      R"({"name":"PaintingOpened","parameters":{"MFN_Character_Name":"Nib"}})",
      R"({"name":"PaintingSaved","parameters":{"MFN_Character_Name":"Quibble"}})",
      R"({"name":"AllComplete"})",
      R"({"name":"PaintingPermissions","parameters":{"MFN_Permissions_Granted":false}})",
  };
  auto events = Written();
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    // The frame and time depend on the run, so they are removed before the text is compared.
    events[i].erase("frame");
    events[i].erase("time");
    EXPECT_EQ(events[i].dump(), expected[i]);
  }
}

TEST_F(AnalyticsHelperTest, StartInitialisesAndLogsAFailedConsentCheck) {
  struct Case {
    std::optional<Engine::ConsentCheckErrorReason> failure;
    int errors;
  } cases[] = {{std::nullopt, 0}, {Engine::ConsentCheckErrorReason::NoInternetConnection, 1}};
  for (const Case& c : cases) {
    Engine::App::Reset();
    // Set after the reset and before the helper exists, so the failure is in place when its
    // start-up runs the consent check.
    Engine::AnalyticsService::SetConsentCheckFailure(c.failure);
    Engine::LogCapture log;
    Engine::GameObject::Create("Analytics")->AddComponent<AnalyticsHelper>();
    Frames(5);
    // Holds in both cases: a failed consent check is logged, but the service still counts as
    // initialised.
    EXPECT_TRUE(Engine::AnalyticsService::IsInitialized());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "[AnalyticsHelper] Something went wrong with the init. Error=NoInternetConnection"),
              c.errors);
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
