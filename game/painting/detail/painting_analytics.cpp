/*
 * Each function records one named event with a single parameter through the engine's analytics
 * service and keeps no state between calls.
 */
#include "game/painting/detail/painting_analytics.h"

#include <string>

#include "engine/services/analytics_service.h"

namespace MFN::Painting::detail {

using Engine::AnalyticsParameters;
using Engine::AnalyticsService;

void LogScreenPainting() {
  AnalyticsService::RecordEvent("Screen", AnalyticsParameters{{"CustomName", std::string("s04_Painting")}});
}
void LogPaintingOpened(Character character) {
  // The recorded value is whatever text CharacterName returns, so changing that text changes the
  // data of both the opened and the saved event.
  AnalyticsService::RecordEvent("PaintingOpened",
                                AnalyticsParameters{{"MFN_Character_Name", std::string(CharacterName(character))}});
}
void LogPaintingSaved(Character character) {
  AnalyticsService::RecordEvent("PaintingSaved",
                                AnalyticsParameters{{"MFN_Character_Name", std::string(CharacterName(character))}});
}
void LogPaintingPermissions(bool granted) {
  AnalyticsService::RecordEvent("PaintingPermissions", AnalyticsParameters{{"MFN_Permissions_Granted", granted}});
}

}  // namespace MFN::Painting::detail
