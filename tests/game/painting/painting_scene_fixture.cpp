/*
 * Opens the painting scene for a test and drives it as a player would, by feeding pointer events
 * and running frames between them. SetUp registers the scene, then OpenScene loads it and fills
 * m_logic and m_capture, which CurrentState and the tests rely on. Named controls go through Find
 * and ScreenCentre to a screen position, where TapAt presses.
 */
#include "tests/game/painting/painting_scene_fixture.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/services/gallery_service.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/painting_scene.h"
#include "game/shell/manager.h"
#include "game/shell/profile_manager.h"

namespace Marrowfen::Testing {

void PaintingSceneTest::SetUp() {
  EngineTest::SetUp();
  // A quarter of the layout's 1024 x 768 keeps the software rendering quick.
  Engine::Screen::SetResolution(256, 192);
  // The gallery's albums go into the test's own folder, never the user's pictures.
  Engine::GalleryService::SetPicturesPath(DataDir() + "/Pictures");
  MFN::Scenes::PaintingScene::Register();
  MFN::Profiles::ProfileManager::Instance()->Init();
}

void PaintingSceneTest::OpenScene(MFN::Globals::CHARACTERS character) {
  MFN::Manager::Instance()->SetCharacter(character);
  // The character is set first, so the scene finds it while loading.
  ASSERT_TRUE(Engine::SceneManager::LoadSceneImmediate(MFN::Scenes::PaintingScene::kName));
  m_logic = Engine::FindObjectOfType<MFN::Painting::PaintingLogic>(true);
  m_capture = Engine::FindObjectOfType<MFN::Painting::PaintingStateCapture>(true);
  ASSERT_NE(m_logic, nullptr);
  // The page arrives some frames after the scene; this gives it up to 120 and stops as soon as the
  // config is there.
  for (int i = 0; i < 120 && !m_logic->config(); ++i) Frames(1);
  ASSERT_NE(m_logic->config(), nullptr) << "the page did not load";
  Frames(2);
}

Engine::GameObject* PaintingSceneTest::Find(const std::string& name) const {
  for (Engine::Transform* t : Engine::FindObjectsOfType<Engine::Transform>(true))
    if (t->GetGameObject()->Name() == name) return t->GetGameObject();
  // Non-fatal, as a function returning a value cannot use ASSERT; callers still have to handle the
  // null.
  ADD_FAILURE() << "no object named " << name;
  return nullptr;
}

void PaintingSceneTest::TapAt(Engine::Vector2 screen) {
  Engine::Input::FeedPointerDown(0, screen);
  Frames(1);
  Engine::Input::FeedPointerUp(0, screen);
  Frames(1);
}

Engine::Vector2 PaintingSceneTest::ScreenCentre(const std::string& name) const {
  Engine::GameObject* go = Find(name);
  // Corners 0 and 2 are diagonally opposite, so their average is the centre: (10, 20) and (50, 40)
  // give (30, 30).
  auto* rect = go ? go->GetComponent<Engine::RectTransform>() : nullptr;
  if (!rect) {
    ADD_FAILURE() << name << " is not a UI element";
    return {};
  }
  const auto corners = rect->GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void PaintingSceneTest::Tap(const std::string& name) { TapAt(ScreenCentre(name)); }

void PaintingSceneTest::Stroke(Engine::Vector2 from, Engine::Vector2 to, int moves) {
  Engine::Input::FeedPointerDown(0, from);
  for (int i = 1; i <= moves; ++i) {
    Frames(1);
    // With four moves the pointer goes to 0.25, 0.5, 0.75 and 1 of the way, ending exactly on
    // `to`.
    Engine::Input::FeedPointerMove(0, Engine::Vector2::Lerp(from, to, float(i) / float(moves)));
  }
  Frames(1);
  Engine::Input::FeedPointerUp(0, to);
  Frames(2);
}

void PaintingSceneTest::PickColour(int index) {
  auto buttons = Engine::FindObjectsOfType<MFN::Painting::PaintingUIPaintButton>(true);
  ASSERT_GT(int(buttons.size()), index);
  // Tapped by name, so a button needs a name of its own: Find returns the first match.
  Tap(buttons[size_t(index)]->GetGameObject()->Name());
}

// At 60 frames a second, rounded to the nearest frame: 2.5 seconds is 150 frames.
void PaintingSceneTest::Wait(float seconds) { Frames(int(seconds * 60 + 0.5f)); }

std::string PaintingSceneTest::CurrentState() const {
  Engine::GameObject* current = m_logic->stateMachine()->CurrentState();
  return current ? current->Name() : std::string();
}

}  // namespace Marrowfen::Testing
