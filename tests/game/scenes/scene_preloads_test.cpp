// Every game scene names its art in its preload: a scene loaded as the game
// loads it builds from art that is already in, with no picture it had to
// wait for (which would stall the frame it builds in), and no warning.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "game/scenes/detail/scene_art.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

class ScenePreloadsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetResolution(160, 120);
    for (const std::string& name : Scenes()) Engine::SceneManager::UnregisterScene(name);  // stand-ins of other tests
    MFN::Scenes::GameScenes::Register();
  }
  // The other tests of this program register stand-ins under these names.
  void TearDown() override {
    for (const std::string& name : Scenes()) Engine::SceneManager::UnregisterScene(name);
    EngineTest::TearDown();
  }
  static std::vector<std::string> Scenes() { return MFN::Scenes::GameScenes::Names(); }
};

TEST_F(ScenePreloadsTest, EachSceneBuildsFromItsPreloadedArt) {
  for (const std::string& name : Scenes()) {
    SCOPED_TRACE(name);
    Engine::LogCapture log;
    auto op = Engine::SceneManager::LoadSceneAsync(name);
    ASSERT_TRUE(op);
    ASSERT_TRUE(Engine::App::RunUntil([&] { return op->IsDone(); }, 10));
    const auto arts = Engine::FindObjectsOfType<MFN::Scenes::SceneArt>(true);
    ASSERT_FALSE(arts.empty());
    for (const MFN::Scenes::SceneArt* art : arts)
      EXPECT_EQ(art->LateLoads(), std::vector<std::string>{}) << "art missing from the scene's preload";
    EXPECT_EQ(log.CountContaining("cannot be read"), 0);
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
