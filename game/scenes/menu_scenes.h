#pragma once
// The title screen "s01_MainMenu" and the grown-ups area "s02_GrownUps".
// The title screen's grown-ups button opens the age gate first; passing it
// opens the grown-ups area. There the reset button is guarded by the code
// gate before the reset question appears.
namespace MFN::Scenes {

class MenuScenes {
 public:
  // Registers both scenes.
  static void Register();
  static void BuildMainMenu();
  static void BuildGrownUps();
};

}  // namespace MFN::Scenes
