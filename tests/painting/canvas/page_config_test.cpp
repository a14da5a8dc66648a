// Page configurations loaded through the asset loader: the test page, a
// fixture with defaults and settings, and one fixture per fault.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "painting/canvas/painting_page_config.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using FernHall::Games::Painting::PaintingPageCanvas;
using FernHall::Games::Painting::PaintingPageConfig;

// Each test starts with the config's asset type registered, since the loads go through the asset
// loader by address; the base set-up runs first.
class PageConfigTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PaintingPageConfig::RegisterAssetType();
  }
  // Waits by polling, at most 1000 rounds of at least 5 ms, so a load that never ends gives up
  // after some five seconds. The handle is then returned unfinished, so callers check the status
  // before reading the result, and they release the handle themselves.
  Engine::AssetHandle<PaintingPageConfig> Load(const std::string& address) {
    auto handle = Engine::AssetLoader::LoadAssetAsync<PaintingPageConfig>(address);
    // Decodes run on worker threads in real time, frames on the virtual clock.
    for (int i = 0; i < 1000 && !handle.IsDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Frames(1);
    }
    return handle;
  }
  // Must come before any load of an address under Fixtures/. ASSERT_TRUE needs a function
  // returning void and leaves only this helper, not the test that called it.
  void UseFixtures() {
    ASSERT_TRUE(Engine::AssetLoader::LoadCatalog(SourcePath("tests/fixtures/pages/catalog.json")));
  }
};

TEST_F(PageConfigTest, TestPageLoadsWithItsPictures) {
  auto handle = Load("Pages/TestPage");
  ASSERT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded);
  const auto& canvases = handle.Result()->canvases();
  // Fatal on a wrong count, because entries 0 and 1 are indexed below.
  ASSERT_EQ(canvases.size(), 2u);
  const PaintingPageCanvas& house = canvases[0];
  EXPECT_EQ(house.name(), "House-Outline");
  EXPECT_TRUE(house.saveAndLoad());
  EXPECT_TRUE(house.isTransparrent());
  ASSERT_NE(house.outlineSprite(), nullptr);
  EXPECT_EQ(house.outlineSprite()->GetRect(), Engine::Rect(0, 0, 512, 384));
  EXPECT_EQ(house.outlineSprite()->PixelsPerUnit(), 1);
  ASSERT_NE(house.maskSprite(), nullptr);
  EXPECT_GT(house.maskSprite()->GetPhysicsShapeCount(), 0);
  ASSERT_NE(house.regionTexture(), nullptr);
  // Point filtering keeps region colours exact; blending at a border would give colours that
  // belong to neither region.
  EXPECT_EQ(house.regionTexture()->GetFilterMode(), Engine::FilterMode::Point);
  // Outside every shape the region map is black; the sun's disc is one flat colour.
  EXPECT_EQ(house.regionTexture()->GetPixel32(2, 2), Engine::Color32(0, 0, 0, 255));
  EXPECT_EQ(house.regionTexture()->GetPixel32(420, 310), house.regionTexture()->GetPixel32(430, 320));
  // The equality above would also hold on a map of one single colour; a point in another shape
  // with a different colour rules that out.
  EXPECT_NE(house.regionTexture()->GetPixel32(420, 310), house.regionTexture()->GetPixel32(120, 150));
  EXPECT_EQ(canvases[1].name(), "Cat-Outline");
  Engine::AssetLoader::Release(handle);
}

TEST_F(PageConfigTest, EntriesTakeDefaultsAndReportUnknownFields) {
  UseFixtures();
  // Created before the load, so that what the loader logs on the way is counted.
  Engine::LogCapture log;
  auto handle = Load("Fixtures/Good");
  ASSERT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded);
  const auto& canvases = handle.Result()->canvases();
  ASSERT_EQ(canvases.size(), 2u);
  EXPECT_FALSE(canvases[0].saveAndLoad());
  EXPECT_TRUE(canvases[0].isTransparrent());
  EXPECT_EQ(canvases[0].outlineScale(), Engine::Vector2(1, 1));
  EXPECT_EQ(canvases[0].outlineSprite()->PixelsPerUnit(), 2);
  EXPECT_EQ(canvases[0].name(), "small");
  // An unknown field is reported once but does not fail the load, unlike the faults in the next
  // test.
  EXPECT_EQ(log.CountContaining("good.json: canvas 0 has unknown field 'colour'"), 1);

  EXPECT_EQ(canvases[1].name(), "");  // no outline sprite
  // The flags and the scale here differ from the defaults checked on the fresh entry below, so a
  // field the loader skipped would show.
  EXPECT_TRUE(canvases[1].saveAndLoad());
  EXPECT_FALSE(canvases[1].isTransparrent());
  EXPECT_TRUE(canvases[1].scaleOutline());
  EXPECT_EQ(canvases[1].outlineScale(), Engine::Vector2(2, 0.5f));

  // An entry built without the loader has to agree with canvas 0 above on both flags and the
  // scale.
  const PaintingPageCanvas fresh;
  EXPECT_TRUE(fresh.isTransparrent());
  EXPECT_FALSE(fresh.saveAndLoad());
  EXPECT_EQ(fresh.outlineScale(), Engine::Vector2(1, 1));
  EXPECT_EQ(fresh.name(), "");
  Engine::AssetLoader::Release(handle);
}

TEST_F(PageConfigTest, BadFilesFailWithOneLineNamingFileAndProblem) {
  UseFixtures();
  struct Case {
    const char* address;
    const char* expected;  // fragment of the one error line
  };
  // Faults of the whole file are matched by file name and problem; the others also name the canvas
  // index and the field, and the last two the address it refers to.
  const Case cases[] = {
      {"Fixtures/Bad/NotJson", "not_json.json: not valid JSON"},
      {"Fixtures/Bad/NoCanvases", "no_canvases.json: no list of canvases"},
      {"Fixtures/Bad/WrongType", "wrong_type.json: canvas 0 'saveAndLoad' must be true or false"},
      {"Fixtures/Bad/MissingPicture", "missing_picture.json: canvas 0 'outlineSprite' names 'Fixtures/Nowhere', which is not in the catalog"},
      {"Fixtures/Bad/BadScale", "bad_scale.json: canvas 0 'outlineScale' must be a list of two numbers"},
      {"Fixtures/Bad/Undecodable", "undecodable.json: canvas 0 'maskSprite' names 'Fixtures/NotAPicture', whose file 'bad/not_a_picture.png' does not decode"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the lines of earlier cases out of its counts.
    Engine::LogCapture log;
    auto handle = Load(c.address);
    EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Failed) << c.address;
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 1) << c.address;
    // Counts prefixed lines of any level, so an error accompanied by a prefixed warning gives 2
    // and fails, even though the error count is still 1.
    EXPECT_EQ(log.CountContaining(std::string("[PaintingPageConfig] ")), 1) << c.address;
    EXPECT_EQ(log.CountContaining(c.expected), 1) << c.address;
    Engine::AssetLoader::Release(handle);
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
