#pragma once
// The settings a grown-up gives (settings files and options) that the game
// itself carries out: the three sound switches, which start the run as set
// (the grown-ups area can still flip them), the language (as $LANGUAGE, which
// message catalogues follow first), and the kiosk
// lock, under which closing the window from inside the game asks the
// parent gate first and only a grown-up who passes it ends the run.
namespace Engine {
struct UserSettings;
}

namespace MFN::Scenes {

void ApplyUserSettings(const Engine::UserSettings& settings);
// The close guard of the kiosk lock: shows the age gate over whatever
// screen is up (once: a second close request while it shows does nothing);
// passing it ends the run, closing it goes back to the game.
void ShowCloseGate();

}  // namespace MFN::Scenes
