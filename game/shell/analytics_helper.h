#pragma once
// AnalyticsHelper: placed in a scene, it starts the analytics service before
// its first frame; its static operations send the game's custom events, with
// or without a helper in the scene. Event and parameter names are the
// analytics back end's interface and must not change.
#include "engine/core/component.h"
#include "game/shell/globals.h"

namespace MFN {

class AnalyticsHelper : public Engine::Component {
 public:
  static void LogScreen(Globals::SCENE_NAMES screneName);
  static void LogAlert(Globals::CHARACTERS character, bool mapBtn, bool uiBtn, bool allComplete);
  static void LogPaintingOpened(Globals::CHARACTERS character);
  static void LogPaintingSaved(Globals::CHARACTERS character);
  static void LogAllComplete();
  static void LogPaintingPermissions(bool granted);

 protected:
  void Start() override;

 private:
  // Initialise, then check the consents; the frame is never held up meanwhile.
  Engine::Routine InitServices();
};

}  // namespace MFN

namespace Fernhall {

// Marker component without behaviour; placing it has no effect.
class DisableAnalytics : public Engine::Component {};

}  // namespace Fernhall
