#pragma once
// The grown-ups area's four scene states: intro (opens the panel and moves
// on), active (the panel's controls: close, reset, the three audio
// switches, opening the pictures folder), reset (the question whether to clear all progress) and outro
// (closes the panel and returns to the main menu). Each is the SceneState of
// its own state object under the scene's SceneStateMachine.
#include <string>

#include "engine/core/object.h"
#include "engine/core/state_machine.h"

namespace Engine {
class WindowPanel;
}

namespace MFN::Grownups {

class StateGrownupsIntro : public Engine::SceneState {
 public:
  Engine::Ref<Engine::WindowPanel> _panel;

 protected:
  void OnEnable() override;
};

class StateGrownupsActive : public Engine::SceneState {
 public:
  Engine::Ref<Engine::GameObject> _stateReset, _stateOutro;
  Engine::Ref<Engine::WindowPanel> _panelReset;  // kept for the scene's wiring; not used here

  void UE_ClickClose();
  void UE_ClickReset();
  // The album the finished pictures are saved in (a folder of the pictures folder).
  std::string _album = "Marrowfen";
  // Shows the album's folder in the desktop's file manager (after the code gate).
  void UE_ClickOpenPictures();
  // The folder of `album` in the pictures folder now in use.
  static std::string PicturesFolder(const std::string& album);
  // Each pair flips the same switch: On and Off behave alike.
  void UE_ToggleMusicOn();
  void UE_ToggleMusicOff();
  void UE_ToggleVOOn();
  void UE_ToggleVOOff();
  void UE_ToggleSFXOn();
  void UE_ToggleSFXOff();
  // The language switch: the next language, at once, remembered.
  void UE_NextLanguage();
};

class StateGrownupsReset : public Engine::SceneState {
 public:
  Engine::Ref<Engine::GameObject> _stateActive;
  Engine::Ref<Engine::WindowPanel> _panelReset;

  // Clears all progress and the saved character, then closes the question.
  void UE_ClickYes();
  void UE_ClickNo();
  void UE_Close();

 protected:
  void OnEnable() override;
};

class StateGrownupsOutro : public Engine::SceneState {
 public:
  Engine::Ref<Engine::WindowPanel> _panel;

 protected:
  void OnEnable() override;
};

}  // namespace MFN::Grownups
