#pragma once
// The real painting scene and the real "My pictures" scene together: a
// picture painted (strokes, a fill, a sticker) and taken, its album, and
// the gallery opened on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/gallery_pictures.h"
#include "engine/services/gallery_service.h"
#include "game/painting/painting.h"
#include "game/scenes/pictures_scene.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/globals.h"
#include "game/shell/my_pictures_gallery.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "tests/game/painting/painting_scene_fixture.h"

namespace Marrowfen::Testing {

class PictureReplayFixture : public PaintingSceneTest {
 protected:
  void SetUp() override {
    PaintingSceneTest::SetUp();
    MFN::Scenes::ShellScenes::Register();  // the managers the gallery's launcher makes
    MFN::Scenes::PicturesScene::Register();
  }
  void TearDown() override {
    Engine::GalleryPictures::WaitIdle();
    Engine::SceneManager::UnregisterScene(MFN::Globals::kPicturesScene);
    PaintingSceneTest::TearDown();
  }
  // Paints with a jittering crayon, the marker, a fill and a sticker; takes the picture.
  void PaintAndCapture() {
    OpenScene();
    m_logic->GoToDrawState();
    Wait(2.5f);
    const Engine::Vector2 page = ScreenCentre("Capture Frame Square");
    Tap("Tool-Crayon");
    PickColour(2);
    Stroke(page + Engine::Vector2{-40, 30}, page + Engine::Vector2{40, 20}, 5);
    Tap("Tool-Marker");
    PickColour(5);
    Stroke(page + Engine::Vector2{-30, -35}, page + Engine::Vector2{35, 25}, 5);
    Tap("Tool-Bucket");
    TapAt(page + Engine::Vector2{-45, -45});
    Wait(1.5f);
    Tap("Tool-Sticker");
    Tap("Sticker-duck");
    Stroke(page + Engine::Vector2{20, -20}, page + Engine::Vector2{25, -25});  // a sticker dragged into place
    Tap("Capture Button");
    Wait(3);  // the count down, the shutter and the gallery's answer
    FernHall::Games::Painting::PaintingCanvasController::WaitForPendingSaves();
  }
  std::vector<std::string> Album() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(Engine::GalleryService::PicturesPath()) / "Marrowfen", ec))
      files.push_back(e.path().string());
    return files;
  }
  MFN::Gallery::MyPicturesGallery* OpenGallery() {
    EXPECT_TRUE(Engine::SceneManager::LoadSceneImmediate(MFN::Globals::kPicturesScene));
    Frames(2);
    for (int i = 0; i < 3; ++i) {
      Engine::GalleryPictures::WaitIdle();
      Frames(1);
    }
    return Engine::FindObjectOfType<MFN::Gallery::MyPicturesGallery>(true);
  }
};

}  // namespace Marrowfen::Testing
