/*
 * Starts the analytics service and turns game happenings into named events. Start launches a
 * coroutine that waits for initialisation and then for the consent check, each signalled by a
 * callback through shared state. The Log methods do not depend on that routine: each passes one
 * event to AnalyticsService straight away, with enum values written as their names from Globals.
 */
#include "game/shell/analytics_helper.h"

#include <memory>

#include "engine/core/log_tag.h"
#include "engine/services/analytics_service.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AnalyticsHelper"};

namespace MFN {

namespace {
using Engine::AnalyticsParameters;
using Engine::AnalyticsService;
}  // namespace

void AnalyticsHelper::Start() { StartCoroutine(InitServices()); }

Engine::Routine AnalyticsHelper::InitServices() {
  // Shared with the callbacks, which may outlive this routine if its owner goes away.
  auto initialised = std::make_shared<bool>(false);
  AnalyticsService::InitializeAsync([initialised] { *initialised = true; });
  // Named awaiters: GCC 12 mis-destroys lambda-holding temporaries in a co_await.
  Engine::WaitUntil initDone{[initialised] { return *initialised; }};
  co_await initDone;

  // The optional separates "no answer yet" from "answered with a failure", which a plain result
  // could not do. The routine waits for a value, then looks at ok.
  auto answer = std::make_shared<std::optional<Engine::ConsentCheckResult>>();
  AnalyticsService::CheckForRequiredConsents([answer](const Engine::ConsentCheckResult& r) { *answer = r; });
  Engine::WaitUntil answered{[answer] { return answer->has_value(); }};
  co_await answered;
  // A failed check is logged with its reason and the routine ends; it is not tried again here.
  if (!(*answer)->ok)
    kLog.Error(std::string("Something went wrong with the init. Error=") +
               Engine::ConsentCheckErrorReasonName((*answer)->reason));
}

void AnalyticsHelper::LogScreen(Globals::SCENE_NAMES screneName) {
  AnalyticsService::RecordEvent("Screen", AnalyticsParameters{{"CustomName", Globals::Name(screneName)}});
}

// The three flags are recorded as separate parameters, so one event can carry several of them as
// true.
void AnalyticsHelper::LogAlert(Globals::CHARACTERS character, bool mapBtn, bool uiBtn, bool allComplete) {
  AnalyticsService::RecordEvent("RescueAlert", AnalyticsParameters{{"MFN_Character_Name", Globals::Name(character)},
                                                                   {"MFN_Button_MapAlert", mapBtn},
                                                                   {"MFN_Button_UiAlertButton", uiBtn},
                                                                   {"MFN_All_Completed", allComplete}});
}

void AnalyticsHelper::LogPaintingOpened(Globals::CHARACTERS character) {
  AnalyticsService::RecordEvent("PaintingOpened", AnalyticsParameters{{"MFN_Character_Name", Globals::Name(character)}});
}

void AnalyticsHelper::LogPaintingSaved(Globals::CHARACTERS character) {
  AnalyticsService::RecordEvent("PaintingSaved", AnalyticsParameters{{"MFN_Character_Name", Globals::Name(character)}});
}

// The one event here sent without parameters, as it concerns no single character.
void AnalyticsHelper::LogAllComplete() { AnalyticsService::RecordEvent("AllComplete"); }

void AnalyticsHelper::LogPaintingPermissions(bool granted) {
  AnalyticsService::RecordEvent("PaintingPermissions", AnalyticsParameters{{"MFN_Permissions_Granted", granted}});
}

}  // namespace MFN
