// The colouring book's page picker: reached from the title screen, its leaves
// of the book's pages, a card's painting once the page was painted, and a tap
// on a card opening that page for painting.
#include "game/scenes/book_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/audio_manager.h"
#include "audio/voice_captions.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/image/jpeg_codec.h"
#include "game/scenes/pictures_scene.h"
#include "game/shell/globals.h"
#include "game/shell/manager.h"
#include "tests/game/shell/menu_fixture.h"

namespace Marrowfen::Testing {
namespace {

using MFN::Scenes::BookPicker;

// Opens the book scene from the title screen and compares the cards on show with the page list in
// `book`. The list is read in SetUp, so a test can work out names and counts, or put files in
// place, before any scene is opened. Tests that need the picker call OpenBook first.
class BookSceneTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    MFN::Scenes::BookScene::Register();
    book = BookPicker::ReadBook(SourcePath("content/pages/book/book.json"));
  }
  // Undoes SetUp in reverse: the scene registered here goes first, then the base fixture.
  void TearDown() override {
    Engine::SceneManager::UnregisterScene(MFN::Globals::kBookScene);
    MenuFixture::TearDown();
  }
  // Goes in by the title's own button, as a player does. `picker` is set only once the book scene
  // is active.
  void OpenBook() {
    Boot();
    Seconds(2.5f);  // the title's entrance
    Tap("BookButton");
    ASSERT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == MFN::Globals::kBookScene; }, 600));
    Seconds(1.5f);  // the loading display goes
    picker = Engine::FindObjectOfType<BookPicker>(true);
    ASSERT_NE(picker, nullptr);
  }
  // Counts the pages of the whole book that have a card object in the scene now; each lookup adds
  // 0 or 1.
  int Cards() const {
    int n = 0;
    for (const auto& page : book) n += Find("BookPage-" + page.name) != nullptr;
    return n;
  }

  std::vector<BookPicker::Page> book;
  // Null until OpenBook. It belongs to one load of the scene, so it has to be looked up again
  // after the book is loaded anew.
  BookPicker* picker = nullptr;
};

// The book and My pictures say their titles as they open, for a child who
// cannot read them yet.
TEST_F(BookSceneTest, TheBookAndMyPicturesSayTheirTitlesAsTheyOpen) {
  // SetUp registers only the book scene, so the second row of the table needs this one too.
  MFN::Scenes::PicturesScene::Register();
  const struct {
    const char* button;
    const char* scene;
    const char* voice;
    const char* words;
  } screens[] = {{"BookButton", MFN::Globals::kBookScene, "Audio/vo_title_book", "Pick a picture to colour!"},
                 {"PicturesButton", MFN::Globals::kPicturesScene, "Audio/vo_title_pictures", "My pictures!"}};
  const FernHall::Audio::VoiceCaptions captions = FernHall::Audio::VoiceCaptions::Load();
  for (const auto& s : screens) {
    SCOPED_TRACE(s.scene);
    // Each round boots again, because both buttons are tapped on the title screen.
    Boot();
    Seconds(2.5f);
    Tap(s.button);
    ASSERT_TRUE(Engine::App::RunUntil([&] { return ActiveScene() == s.scene; }, 600));
    auto* audio = FernHall::Audio::AudioManager::Instance();
    EXPECT_TRUE(Engine::App::RunUntil(
        [&] { return audio->GetChannel(Engine::AssetKey::FromAddress(s.voice)) != nullptr; }, 120))
        << "the title is said";
    // Captions are keyed without the folder: dropping the 6 characters of "Audio/" turns
    // "Audio/vo_title_book" into "vo_title_book".
    EXPECT_EQ(captions.Get(std::string(s.voice).substr(6)), s.words);
  }
  Engine::SceneManager::UnregisterScene(MFN::Globals::kPicturesScene);
}

TEST_F(BookSceneTest, TheTitleScreenOpensTheBookWhoseLeavesTurnWithinTheBook) {
  ASSERT_GE(book.size(), 40u);
  OpenBook();
  EXPECT_EQ(Cards(), BookPicker::kPerLeaf);
  EXPECT_TRUE(Find("BookPage-" + book[0].name));
  // Pages count from 0, so index kPerLeaf is the first page of the second leaf.
  EXPECT_FALSE(Find("BookPage-" + book[BookPicker::kPerLeaf].name));

  // An arrow shows only while there is a leaf its way.
  auto arrows = [] { return std::pair{Find("BookBack")->ActiveSelf(), Find("BookNext")->ActiveSelf()}; };
  // The pair is back, then next.
  EXPECT_EQ(arrows(), std::pair(false, true));

  Tap("BookNext");
  EXPECT_EQ(picker->Leaf(), 1);
  EXPECT_TRUE(Find("BookPage-" + book[BookPicker::kPerLeaf].name));
  EXPECT_FALSE(Find("BookPage-" + book[0].name));
  // Both arrows on the second leaf means the book has at least three leaves.
  EXPECT_EQ(arrows(), std::pair(true, true));
  Tap("BookBack");
  EXPECT_EQ(picker->Leaf(), 0);
  // Called directly, since the back arrow is hidden on the first leaf.
  picker->Turn(-1);  // no leaf before the first
  EXPECT_EQ(picker->Leaf(), 0);
  picker->ShowLeaf(99);  // nor after the last, which holds the rest
  EXPECT_EQ(picker->Leaf(), picker->LeafCount() - 1);
  // The last leaf holds what the full leaves before it leave over: 45 pages at 6 a leaf would make
  // 8 leaves, the last with 45 - 6 * 7 = 3 cards.
  EXPECT_EQ(Cards(), int(book.size()) - BookPicker::kPerLeaf * (picker->LeafCount() - 1));
  EXPECT_EQ(arrows(), std::pair(true, false));
}

TEST_F(BookSceneTest, ACardShowsItsPagesPaintingOnceThereIsOneAndOpensThePage) {
  const std::string icon = BookPicker::IconPath(book[1].name);
  std::filesystem::create_directories(std::filesystem::path(icon).parent_path());
  Engine::ImageData orange{44, 33, 3, std::vector<uint8_t>(44 * 33 * 3, 0)};
  // Steps one RGB pixel at a time, setting red and green; blue stays 0.
  for (size_t i = 0; i < orange.pixels.size(); i += 3) orange.pixels[i] = 250, orange.pixels[i + 1] = 150;
  const std::vector<uint8_t> jpg = Engine::JpegCodec::Encode(orange, 90);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // book opens.
  std::ofstream(icon, std::ios::binary).write(reinterpret_cast<const char*>(jpg.data()), std::streamsize(jpg.size()));
  OpenBook();
  EXPECT_TRUE(Find("BookPage-" + book[0].name)->GetTransform()->Find("Lines"));
  EXPECT_FALSE(Find("BookPage-" + book[0].name)->GetTransform()->Find("Painting"));
  EXPECT_TRUE(Find("BookPage-" + book[1].name)->GetTransform()->Find("Painting"));

  Tap("BookPage-" + book[1].name);
  EXPECT_EQ(MFN::Manager::Instance()->BookPage(), book[1].address);
  EXPECT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == "s04_Painting"; }, 600));
  MFN::Manager::Instance()->SetBookPage("");
}

TEST_F(BookSceneTest, BackFromPaintingAPageTheBookOpensAtThatPagesLeaf) {
  OpenBook();
  Tap("BookNext");
  // Sixth card of the second leaf, which is the leaf open after the tap on the arrow.
  const BookPicker::Page& page = book[BookPicker::kPerLeaf + 5];
  Tap("BookPage-" + page.name);
  ASSERT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == "s04_Painting"; }, 600));
  // The painting scene's back button loads the book again (here a stand-in painting scene).
  Engine::SceneManager::LoadSceneAsync(MFN::Globals::kBookScene);
  ASSERT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == MFN::Globals::kBookScene; }, 600));
  picker = Engine::FindObjectOfType<BookPicker>(true);
  ASSERT_NE(picker, nullptr);
  // No arrow was tapped since this load, so the new picker opened on the leaf of the page last
  // chosen.
  EXPECT_EQ(picker->Leaf(), 1);
  EXPECT_TRUE(Find("BookPage-" + page.name));
  // An address that is not in the book falls back to the first leaf.
  EXPECT_EQ(picker->LeafOf("Pages/book/NoSuchPage/NoSuchPage"), 0);
  MFN::Manager::Instance()->SetBookPage("");
}

TEST_F(BookSceneTest, AnUnreadableBookIsOneLineAndAnEmptyBook) {
  const std::string dir = MakeTempDir("marrowfen-book");
  // Valid JSON with a list of pages, but its entry has nothing except a name; that one entry makes
  // the whole book come back empty.
  std::ofstream(dir + "/broken.json") << R"({"pages": [{"name": "Cat"}]})";
  std::ofstream(dir + "/garbage.json") << "not json";
  const struct {
    std::string file, problem;
  } cases[] = {
      {dir + "/missing.json", "cannot be read"},
      {dir + "/broken.json", "is not a list of pages"},
      {dir + "/garbage.json", "is not a list of pages"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, started before the read, so the count of 1 covers that file
    // alone.
    Engine::LogCapture log;
    EXPECT_TRUE(BookPicker::ReadBook(c.file).empty()) << c.file;
    EXPECT_EQ(log.CountContaining("[BookScene] Book '" + c.file + "' " + c.problem), 1) << c.file;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Marrowfen::Testing
