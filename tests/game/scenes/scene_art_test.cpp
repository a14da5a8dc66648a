// The scene art cache: files under content/ become sprites once per scene,
// and a missing file is one warning and a white stand-in.
#include "game/scenes/detail/scene_art.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/texture2d.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using MFN::Scenes::SceneArt;

class SceneArtTest : public EngineTest {
 protected:
  SceneArt* Art(float pixelsPerUnit = 100) {
    return Engine::GameObject::Create("Root")->AddComponent<SceneArt>("[TestScene]", pixelsPerUnit);
  }
};

TEST_F(SceneArtTest, AFileLoadsOnceAtItsOwnSizeWithItsPivotAtTheCentre) {
  Engine::LogCapture log;
  SceneArt* art = Art(1);
  Engine::Sprite* box = art->Get("menus/box.png");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(art->Get("menus/box.png"), box);
  Engine::Texture2D* texture = box->GetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_GT(texture->Width(), 1);
  EXPECT_EQ(box->Pivot().x, texture->Width() / 2.0f);
  EXPECT_EQ(box->GetRect().width, float(texture->Width()));
  EXPECT_EQ(box->PixelsPerUnit(), 1);
  EXPECT_EQ(log.CountContaining("[TestScene]"), 0);
}

TEST_F(SceneArtTest, AMissingOrBrokenFileLogsOnceNamingItAndShowsWhite) {
  // A file that is there but is not an image fails the same way as one that is not there.
  for (const char* file : {"menus/nowhere.png", "catalog.json"}) {
    Engine::LogCapture log;
    SceneArt* art = Art();
    Engine::Sprite* stand_in = art->Get(file);
    ASSERT_NE(stand_in, nullptr) << file;
    EXPECT_EQ(art->Get(file), stand_in) << file;
    EXPECT_EQ(log.CountContaining(std::string("[TestScene] Art '") + Engine::Application::ContentPath() + "/" + file +
                                  "' cannot be read: "),
              1)
        << file;
    Engine::Texture2D* texture = stand_in->GetTexture();
    ASSERT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Engine::Color32{255, 255, 255, 255})) << file;
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
