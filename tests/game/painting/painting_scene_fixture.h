#pragma once
// The real painting scene on the virtual clock at 1024 x 768, with the
// game's managers, and helpers that tap its controls through the input
// service and the event system.
#include <string>

#include "engine/core/core.h"
#include "game/painting/painting.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

class PaintingSceneTest : public EngineTest {
 protected:
  void SetUp() override;

  // Loads "s04_Painting" for `character` and runs frames until its page is built.
  void OpenScene(MFN::Globals::CHARACTERS character = MFN::Globals::CHARACTERS::Nib);
  // The scene object named `name` (inactive ones too); fails the test when missing.
  Engine::GameObject* Find(const std::string& name) const;
  template <class T>
  T* FindComponent(const std::string& name) const {
    Engine::GameObject* go = Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // The screen position of a UI element's centre.
  Engine::Vector2 ScreenCentre(const std::string& name) const;
  // A tap (down, a frame, up, a frame) at the centre of a UI element.
  void Tap(const std::string& name);
  void TapAt(Engine::Vector2 screen);
  // A stroke fed through the input service like a finger: down at `from`,
  // `moves` moves a frame apart to `to`, up.
  void Stroke(Engine::Vector2 from, Engine::Vector2 to, int moves = 4);
  // Taps the palette's colour button number `index`.
  void PickColour(int index);
  // Runs frames for `seconds` of virtual time.
  void Wait(float seconds);
  // The name of the activity's current state object ("" for none).
  std::string CurrentState() const;

  MFN::Painting::PaintingLogic* m_logic = nullptr;
  MFN::Painting::PaintingStateCapture* m_capture = nullptr;
};

}  // namespace Marrowfen::Testing
