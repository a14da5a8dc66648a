// The character's page: its address, the camera it gets, the artwork file
// location, and the page file's own fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/asset_types.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/ui/text.h"
#include "game/shell/manager.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_screen_camera_controller.h"
#include "game/painting/painting.h"
#include "tests/game/painting/painting_scene_fixture.h"

namespace Marrowfen::Testing {
namespace {

using MFN::Globals;
using MFN::Painting::PaintingLogic;
using MFN::Painting::PaintingPageConfig;
using MFN::Painting::PaintingShape;

// The address is the folder, then "PaintingConfig-", the character's enum name with its underscore
// kept, the page id and ".asset". The second case uses another folder and id 2, so neither part
// can be hard-wired.
TEST(PaintingPageAddress, NamesTheFolderCharacterAndPage) {
  EXPECT_EQ(PaintingLogic::ConfigAddress("Assets/_App/Contents/04.GamePainting/Configs", Globals::CHARACTERS::Dusk, 0),
            "Assets/_App/Contents/04.GamePainting/Configs/PaintingConfig-Dusk-0.asset");
  EXPECT_EQ(PaintingLogic::ConfigAddress("Pages", Globals::CHARACTERS::Colonel_Wemby, 2),
            "Pages/PaintingConfig-Colonel_Wemby-2.asset");
}

// Both conditions must hold. A square page stays on the default camera even at 2340x1080. For a
// rectangular page the switch lies between 1000x650 (ratio about 1.538, not zoomed) and 1000x649
// (about 1.541, zoomed), so the last two rows pin the limit to one pixel of height.
TEST(PaintingCamera, ZoomsOnlyForWidePagesOnWideScreens) {
  const struct {
    PaintingShape shape;
    int w, h;
    bool zoomed;
  } cases[] = {
      {PaintingShape::Square, 2340, 1080, false},      {PaintingShape::Rectangular, 2048, 1536, false},
      {PaintingShape::Rectangular, 2340, 1080, true},  {PaintingShape::Rectangular, 1000, 650, false},
      {PaintingShape::Rectangular, 1000, 649, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PaintingLogic::UseZoomedCamera(c.shape, c.w, c.h), c.zoomed) << c.w << "x" << c.h;
}

class PaintingPageTest : public PaintingSceneTest {};

TEST_F(PaintingPageTest, SaveLocationIsCreatedAndHasPaintedFollowsTheFile) {
  const std::string dir = DataDir() + "/Artwork";
  EXPECT_FALSE(std::filesystem::exists(dir));
  // Asking for the path is what creates the folder, which is why its absence has to be checked
  // before this call.
  const std::string path = PaintingPageConfig::SaveLocation(Globals::CHARACTERS::Zephyr, 0);
  EXPECT_EQ(path, dir + "/Zephyr-0.jpg");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_FALSE(PaintingPageConfig::HasPainted(Globals::CHARACTERS::Zephyr, 0));
  // Opening for writing and closing again leaves an empty file, so HasPainted goes by the file
  // being there and not by its content.
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(PaintingPageConfig::HasPainted(Globals::CHARACTERS::Zephyr, 0));
  EXPECT_FALSE(PaintingPageConfig::HasPainted(Globals::CHARACTERS::Zephyr, 1));
}

// A page file handed straight to the registered decoder.
Engine::detail::ErasedDecoded DecodePage(const std::string& json) {
  // Registered on each call, so the lookup below does not depend on which test ran first.
  PaintingPageConfig::RegisterAssetType();
  auto type = Engine::AssetTypes::Find(PaintingPageConfig::AssetTypeName);
  Engine::AssetSource source;
  // Nothing is read from this path; it is the name the refusals must carry in their error text.
  source.path = "pages/Test.json";
  source.bytes.assign(json.begin(), json.end());
  return type->decode(source);
}

TEST_F(PaintingPageTest, PageFieldsAreReadAndBadOnesRefused) {
  auto ok = DecodePage(R"({"characterName": "Tansy", "id": 3, "shape": "Rectangular", "canvases": []})");
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  std::string error;
  // A decode may leave its last step to a mainThread function; if there is one, it makes the page,
  // otherwise the asset is already complete.
  auto page = std::static_pointer_cast<PaintingPageConfig>(ok.mainThread ? ok.mainThread(error) : ok.asset);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->characterName(), Globals::CHARACTERS::Tansy);
  EXPECT_EQ(page->id(), 3);
  EXPECT_EQ(page->shape(), PaintingShape::Rectangular);
  // Without a "name" field the name is built from character and id, here Tansy and 3.
  EXPECT_EQ(page->name(), "Tansy-3");
  auto book = DecodePage(R"({"name": "Book-Cat", "shape": "Rectangular", "canvases": []})");
  ASSERT_TRUE(book.error.empty()) << book.error;
  page = std::static_pointer_cast<PaintingPageConfig>(book.mainThread ? book.mainThread(error) : book.asset);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->name(), "Book-Cat") << "a book page names its canvases itself";

  // Each problem is a fragment the error must contain. The rows with valid JSON give an empty
  // canvases list, which the good pages above show is accepted, so only the named field is at
  // fault.
  const struct {
    const char* json;
    const char* problem;
  } bad[] = {
      {R"({"characterName": "Bob", "canvases": []})", "characterName \"Bob\" is not one of the characters"},
      {R"({"characterName": "None", "canvases": []})", "is not one of the characters"},
      {R"({"id": "one", "canvases": []})", "id \"one\" is not an integer"},
      {R"({"shape": "Round", "canvases": []})", "shape \"Round\" is neither"},
      {R"({"name": 3, "canvases": []})", "name 3 is not a page name"},
      {R"({"name": "", "canvases": []})", "is not a page name"},
      {R"({"canvases": [)", "not valid JSON"},
  };
  for (const auto& c : bad) {
    auto result = DecodePage(c.json);
    EXPECT_EQ(result.asset, nullptr) << c.json;
    // A refusal must not leave a finishing step either, or a caller could still run it and get a
    // page.
    EXPECT_FALSE(result.mainThread) << c.json;
    EXPECT_NE(result.error.find("pages/Test.json"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
  }
}

TEST_F(PaintingPageTest, ACharacterOfNoneOpensColonelWembysPage) {
  OpenScene(Globals::CHARACTERS::None);
  EXPECT_EQ(MFN::Manager::Instance()->Character(), Globals::CHARACTERS::Colonel_Wemby);
  EXPECT_EQ(m_logic->config()->characterName(), Globals::CHARACTERS::Colonel_Wemby);
  ASSERT_EQ(m_logic->canvases().size(), 1u);
  // A canvas id is the page's name plus the canvas index: page "Colonel_Wemby-0", canvas 0.
  EXPECT_EQ(m_logic->canvases()[0]->id(), "Colonel_Wemby-0-0");
  EXPECT_EQ(m_logic->inputRecievers().size(), 1u);
  EXPECT_EQ(CurrentState(), "Intro");
}

TEST_F(PaintingPageTest, AWidePageOnAWideScreenGetsTheZoomedCamera) {
  // The same 13:6 ratio as 2340x1080 at a fifth of the size, set before the scene opens so that
  // the camera is chosen for it.
  Engine::Screen::SetResolution(468, 216);
  OpenScene(Globals::CHARACTERS::Dusk);
  EXPECT_EQ(m_logic->config()->shape(), PaintingShape::Rectangular);
  EXPECT_TRUE(Find("Camera Zoomed")->ActiveInHierarchy());
  EXPECT_FALSE(Find("Camera Default")->ActiveInHierarchy());
  EXPECT_EQ(m_logic->screenCamera()->GetGameObject(), Find("Camera Zoomed"));
}

TEST_F(PaintingPageTest, ABookPageOpensInsteadOfTheCharactersPageAndKeepsAnIcon) {
  MFN::Manager::Instance()->SetBookPage("Pages/book/Pig/Pig");
  OpenScene(Globals::CHARACTERS::Dusk);
  // Cleared once the scene is open, so the next one opens by character again; the checks below
  // show the loaded page stays the book's.
  MFN::Manager::Instance()->SetBookPage("");
  EXPECT_EQ(m_logic->config()->name(), "Book-Pig");
  ASSERT_EQ(m_logic->canvases().size(), 1u);
  EXPECT_EQ(m_logic->canvases()[0]->id(), "Book-Pig-0");
  EXPECT_TRUE(m_logic->canvases()[0]->m_saveThumbnail);
  EXPECT_EQ(FindComponent<Engine::Text>("Title")->GetText(), "Colour in the pig!");
}

TEST_F(PaintingPageTest, EveryCharacterHasAPage) {
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    // Relies on the characters being numbered from 0 without gaps and on None lying outside the
    // range: None opens Colonel_Wemby's page, so the comparison would fail for it.
    OpenScene(Globals::CHARACTERS(c));
    EXPECT_EQ(int(m_logic->config()->characterName()), c);
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
