// "My pictures" in a real scene on the virtual clock, over a real album
// folder: newest first, thumbnails decoded in the background, a bad file
// logged once while the rest show, pictures added and removed outside the
// game, the viewer's swipe, and a delete that waits for the code gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_loader.h"
#include "engine/core/files.h"
#include "engine/image/image.h"
#include "engine/services/services.h"
#include "game/scenes/pictures_scene.h"
#include "game/shell/globals.h"
#include "game/shell/my_pictures_gallery.h"
#include "game/shell/parent_gate_old.h"
#include "painting/canvas/painting_replay_link.h"
#include "painting/canvas/painting_stroke_record.h"
#include "tests/game/shell/menu_fixture.h"

namespace Marrowfen::Testing {
namespace {

namespace fs = std::filesystem;
using MFN::Gallery::MyPicturesGallery;

class MyPicturesTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    MFN::Scenes::PicturesScene::Register();
    Engine::GalleryService::SetPicturesPath(DataDir() + "/Pictures");
    m_album = DataDir() + "/Pictures/Marrowfen";
    fs::create_directories(m_album);
  }
  void TearDown() override {
    Engine::GalleryPictures::WaitIdle();
    Engine::SceneManager::UnregisterScene(MFN::Globals::kPicturesScene);
    MenuFixture::TearDown();
  }
  // A small picture of one colour, `age` minutes old.
  void Picture(const std::string& name, int age, uint8_t red = 200) {
    Engine::ImageData image{40, 30, 4, std::vector<uint8_t>(40 * 30 * 4, 255)};
    for (size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i] = red;
    const std::string path = m_album + "/" + name;
    ASSERT_TRUE(Engine::Files::WriteAtomic(path, Engine::PngCodec::Encode(image)));
    Age(path, age);
  }
  static void Age(const std::string& path, int minutes) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
  }
  MyPicturesGallery* Open() {
    Engine::SceneManager::LoadSceneImmediate(MFN::Globals::kPicturesScene);
    Frames(2);
    auto* gallery = Get<MyPicturesGallery>("Gallery");
    Settle();
    return gallery;
  }
  // Lets the loader finish and its results reach the scene.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      Engine::GalleryPictures::WaitIdle();
      Frames(1);
    }
  }
  static std::vector<std::string> Names(const MyPicturesGallery& g) {
    std::vector<std::string> names;
    for (const auto& p : g.pictures()) names.push_back(p.fileName);
    return names;
  }

  // A replay link for the album picture `name`: its JSON (`json` "" for the
  // usual one, naming the picture with `bytes`) and one record.
  void Link(const std::string& name, const std::string& json, const std::vector<uint8_t>& record, int64_t bytes = -2) {
    const std::string stem = name.substr(0, name.find('.'));
    const std::string folder = DataDir() + "/Replays";
    fs::create_directories(folder);
    if (bytes == -2) bytes = int64_t(fs::file_size(m_album + "/" + name));
    nlohmann::json link = {{"picture", name}, {"pictureBytes", bytes}, {"page", kPage}};
    link["canvases"] = {{{"index", 0}, {"id", "TestPage-0"}, {"position", {0, 0}}, {"strokes", stem + "-0.strokes"}}};
    const std::string text = json.empty() ? link.dump() : json;
    ASSERT_TRUE(Engine::Files::WriteAtomic(folder + "/" + stem + ".json", text));
    if (!record.empty()) {
      ASSERT_TRUE(Engine::Files::WriteAtomic(folder + "/" + stem + "-0.strokes", record));
    }
  }
  // A finger sideways across the viewer, right to left.
  void SwipeLeft() {
    Engine::Input::FeedPointerDown(0, {120, 60});
    Frames(1);
    Engine::Input::FeedPointerMove(0, {60, 60});
    Frames(1);
    Engine::Input::FeedPointerUp(0, {20, 60});
    Frames(1);
  }
  static std::vector<uint8_t> GoodRecord() {
    FernHall::Games::Painting::PaintingStrokeRecord record;
    record.AddVisit();
    record.AddBegin(1, {"marker", {1, 0, 0, 1}, 1, 1, false, 7}, 0.5f, {1, 2});
    record.AddEnd(1, 0.6f, {3, 4}, 1);
    return record.Bytes();
  }

  static constexpr const char* kPage = "Assets/_App/Contents/04.GamePainting/Configs/PaintingConfig-Nib-0.asset";
  std::string m_album;
};

TEST_F(MyPicturesTest, NewestFirstWithThumbnailsAndABadFileLoggedOnceWhileTheRestShow) {
  Picture("old.png", 30);
  Picture("new.png", 1);
  Picture("middle.png", 10);
  ASSERT_TRUE(Engine::Files::WriteAtomic(m_album + "/broken.png", std::string_view("\x89PNG\r\n\x1a\n not really")));
  Age(m_album + "/broken.png", 5);
  ASSERT_TRUE(Engine::Files::WriteAtomic(m_album + "/notes.txt", std::string_view("not a picture")));
  Engine::LogCapture log;
  MyPicturesGallery* gallery = Open();
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(Names(*gallery), (std::vector<std::string>{"new.png", "broken.png", "middle.png", "old.png"}));
  for (const char* name : {"new.png", "middle.png", "old.png"})
    EXPECT_TRUE(gallery->ThumbnailReady(m_album + "/" + name)) << name;
  EXPECT_FALSE(gallery->ThumbnailReady(m_album + "/broken.png"));
  Seconds(2.5f);  // the album is read again twice; the bad file is not reported again
  Settle();
  EXPECT_EQ(log.CountContaining("[MyPicturesGallery] Picture " + m_album + "/broken.png cannot be shown"), 1);
  EXPECT_TRUE(Find("Tile3")->ActiveSelf());
  EXPECT_FALSE(Find("Tile4")->ActiveSelf());
  EXPECT_FALSE(Find("Empty")->ActiveSelf());
  EXPECT_FALSE(Find("NextPage")->ActiveSelf());
}

TEST_F(MyPicturesTest, PicturesAddedOrRemovedOutsideTheGameShowUp) {
  Engine::LogCapture log;
  MyPicturesGallery* gallery = Open();
  EXPECT_TRUE(gallery->pictures().empty());
  EXPECT_TRUE(Find("Empty")->ActiveSelf());
  for (int i = 0; i < 7; ++i) Picture("p" + std::to_string(i) + ".png", 10 + i);
  Seconds(1.1f);
  Settle();
  ASSERT_EQ(gallery->pictures().size(), 7u);
  EXPECT_TRUE(Find("NextPage")->ActiveSelf());  // seven pictures: two pages
  Tap("NextPage");
  EXPECT_EQ(gallery->page(), 1);
  fs::remove(m_album + "/p6.png");
  Seconds(1.1f);
  EXPECT_EQ(gallery->pictures().size(), 6u);
  EXPECT_EQ(gallery->page(), 0);  // the second page went with its picture
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 0);
}

// Each picture is opened twice; only a picture with a whole link shows the replay button.
// Eight pages of pictures: paging to the end keeps only the pages around
// the one shown, and paging back decodes the first page again.
TEST_F(MyPicturesTest, ThumbnailsAreKeptOnlyForThePagesAroundTheOneShown) {
  constexpr int kPages = 8, kCount = kPages * MyPicturesGallery::c_tilesPerPage;
  constexpr size_t kMostKept = (2 * MyPicturesGallery::c_keptPages + 1) * MyPicturesGallery::c_tilesPerPage;
  auto name = [](int i) { return "p" + std::to_string(100 + i) + ".png"; };  // newest first
  for (int i = 0; i < kCount; ++i) Picture(name(i), 1 + i);
  MyPicturesGallery* gallery = Open();
  ASSERT_EQ(int(gallery->pictures().size()), kCount);
  size_t most = gallery->ThumbnailsKept();
  for (int page = 1; page < kPages; ++page) {
    Tap("NextPage");
    Settle();
    most = std::max(most, gallery->ThumbnailsKept());
  }
  ASSERT_EQ(gallery->page(), kPages - 1);
  EXPECT_LE(most, kMostKept);
  EXPECT_TRUE(gallery->ThumbnailReady(m_album + "/" + name(kCount - 1)));
  EXPECT_TRUE(gallery->ThumbnailReady(
      m_album + "/" + name((kPages - 1 - MyPicturesGallery::c_keptPages) * MyPicturesGallery::c_tilesPerPage)));
  EXPECT_FALSE(gallery->ThumbnailReady(m_album + "/" + name(0)));
  for (int page = kPages - 1; page > 0; --page) Tap("PreviousPage");
  Settle();
  EXPECT_TRUE(gallery->ThumbnailReady(m_album + "/" + name(0)));
  EXPECT_LE(gallery->ThumbnailsKept(), kMostKept);
}

TEST_F(MyPicturesTest, DamagedOrMissingReplaysGiveOneLogLineEachAndThePicturesShowWithoutAReplay) {
  struct Case {
    const char* name;
    bool replay;       // the button shows
    const char* line;  // part of its one log line; none: silent
  };
  const Case cases[] = {
      {"whole.png", true, nullptr},
      {"plain.png", false, nullptr},     // taken before replays, or put in the album from outside
      {"replaced.png", false, nullptr},  // another picture under a linked name
      {"not-json.png", false, "not-json.json cannot be used (it is not JSON)"},
      {"no-record.png", false, "no-record.json cannot be used (its record"},
      {"bad-record.png", false, "bad-record-0.strokes cannot be replayed ("},
  };
  for (int i = 0; i < int(std::size(cases)); ++i) Picture(cases[i].name, i + 1, uint8_t(40 * i));
  Link("whole.png", "", GoodRecord());
  Link("replaced.png", "", GoodRecord(), 12);
  Link("not-json.png", "{\"picture\": ", GoodRecord());
  Link("no-record.png", "", {});
  Link("bad-record.png", "", {'M', 'F', 'N', 'S', 1, 3});
  Engine::LogCapture log;
  MyPicturesGallery* gallery = Open();
  ASSERT_EQ(gallery->pictures().size(), std::size(cases));
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < int(std::size(cases)); ++i) {
      Tap("Card", "Tile" + std::to_string(i));
      Settle();
      ASSERT_EQ(gallery->viewing(), i);
      EXPECT_TRUE(gallery->ThumbnailReady(m_album + "/" + cases[i].name)) << cases[i].name;
      EXPECT_EQ(Find("ReplayPicture")->ActiveSelf(), cases[i].replay) << cases[i].name;
      Tap("CloseViewer");
    }
  for (const Case& c : cases) {
    if (c.line) {
      EXPECT_EQ(log.CountContaining(c.line), 1) << c.name;
    }
  }
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 3);
}

TEST_F(MyPicturesTest, ArrowsAndSwipesStillTurnWhileAReplayPlays) {
  Picture("a.png", 1, 10);
  Picture("b.png", 2, 20);
  Link("a.png", "", GoodRecord());
  Engine::LogCapture log;
  MyPicturesGallery* gallery = Open();
  Tap("Card", "Tile0");
  Settle();
  Engine::Image* picture = gallery->m_viewerPicture.Get();
  Engine::Sprite* shown = picture->GetSprite();
  EXPECT_FALSE(Engine::AssetLoader::Locate(gallery->m_voReplay.RuntimeKey()).empty()) << "the replay speaks";
  Tap("ReplayPicture");
  for (int i = 0; i < 120 && picture->GetSprite() == shown; ++i) Frames(1);  // its page loads
  ASSERT_TRUE(gallery->Replaying());
  EXPECT_NE(picture->GetSprite(), shown) << "the replay shows in the picture's place";
  Tap("NextPicture");
  EXPECT_EQ(gallery->viewing(), 1);
  EXPECT_FALSE(gallery->Replaying());
  EXPECT_FALSE(Find("ReplayPicture")->ActiveSelf());  // b has no replay
  Tap("PreviousPicture");
  Settle();
  EXPECT_TRUE(Find("ReplayPicture")->ActiveSelf());
  Tap("ReplayPicture");
  Frames(3);
  ASSERT_TRUE(gallery->Replaying());
  SwipeLeft();
  EXPECT_EQ(gallery->viewing(), 1);
  EXPECT_FALSE(gallery->Replaying());
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 0);
}

TEST_F(MyPicturesTest, AReplayWhosePageIsGoneIsOneLogLineAndThePictureStays) {
  Picture("a.png", 1, 10);
  Link("a.png", "", GoodRecord());
  const std::string linkFile = DataDir() + "/Replays/a.json";
  nlohmann::json link = nlohmann::json::parse(*Engine::Files::ReadText(linkFile));
  link["page"] = "Pages/NoSuchPage";
  ASSERT_TRUE(Engine::Files::WriteAtomic(linkFile, link.dump()));
  Engine::LogCapture log;
  MyPicturesGallery* gallery = Open();
  Tap("Card", "Tile0");
  Settle();
  Engine::Sprite* shown = gallery->m_viewerPicture->GetSprite();
  ASSERT_TRUE(Find("ReplayPicture")->ActiveSelf());  // the page is only looked for when it plays
  Tap("ReplayPicture");
  for (int i = 0; i < 60 && gallery->Replaying(); ++i) Frames(1);
  EXPECT_FALSE(gallery->Replaying());
  EXPECT_EQ(gallery->m_viewerPicture->GetSprite(), shown);
  EXPECT_FALSE(Find("ReplayPicture")->ActiveSelf());
  EXPECT_EQ(log.CountContaining("[PaintingPictureReplay] Page Pages/NoSuchPage of picture"), 1);
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 1);
}

// The viewer's arrows show only towards another picture, and the replay
// button sits clear of the picture and the arrows, whole on screen, at 4:3
// and on a wide screen.
TEST_F(MyPicturesTest, TheViewersArrowsLeadOnlyToPicturesAndTheReplayButtonIsClearOfThePicture) {
  struct Case {
    int pictures, viewing;
    bool previous, next;
  };
  const Case cases[] = {{1, 0, false, false}, {3, 0, false, true}, {3, 1, true, true}, {3, 2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.viewing) + " of " + std::to_string(c.pictures));
    fs::remove_all(m_album);
    fs::create_directories(m_album);
    for (int i = 0; i < c.pictures; ++i) Picture(std::to_string(i) + ".png", i + 1);
    MyPicturesGallery* gallery = Open();
    Tap("Card", "Tile" + std::to_string(c.viewing));
    ASSERT_EQ(gallery->viewing(), c.viewing);
    EXPECT_EQ(Find("PreviousPicture")->ActiveInHierarchy(), c.previous);
    EXPECT_EQ(Find("NextPicture")->ActiveInHierarchy(), c.next);
  }

  Picture("a.png", 0);
  Link("a.png", "", GoodRecord());
  for (Engine::Vector2Int size : {Engine::Vector2Int{160, 120}, Engine::Vector2Int{390, 180}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Engine::Screen::SetResolution(size.x, size.y);
    Open();
    Tap("Card", "Tile0");
    Settle();
    ASSERT_TRUE(Find("ReplayPicture")->ActiveInHierarchy());
    auto corners = [](Engine::GameObject* go) { return go->GetComponent<Engine::RectTransform>()->GetWorldCorners(); };
    const auto replay = corners(Find("ReplayPicture"));
    const auto frame = corners(FindIn(Find("Viewer")->GetTransform(), "Frame"));
    for (const char* other : {"Frame", "PreviousPicture", "NextPicture", "DeletePicture"}) {
      const auto o = corners(FindIn(Find("Viewer")->GetTransform(), other));
      const bool apart =
          replay[2].x <= o[0].x || o[2].x <= replay[0].x || replay[2].y <= o[0].y || o[2].y <= replay[0].y;
      EXPECT_TRUE(apart) << "the replay button overlaps " << other;
    }
    EXPECT_GE(replay[0].x, 0);
    EXPECT_GE(replay[0].y, 0);
    EXPECT_LE(replay[2].x, size.x);
    EXPECT_LE(replay[2].y, size.y);
    // Still big: the frame is 720 layout pixels wide, the button at least 120.
    EXPECT_GE((replay[2].x - replay[0].x) / (frame[2].x - frame[0].x) * 720, 120 - 0.5f);
  }
}

TEST_F(MyPicturesTest, TheViewerSwipesAndDeletesOnlyBehindTheCodeGate) {
  Picture("a.png", 1, 10);
  Picture("b.png", 2, 20);
  Picture("c.png", 3, 30);
  Link("c.png", "", GoodRecord());
  // b's link also names c's record: a delete of b removes only b's own files.
  Link("b.png", "", GoodRecord());
  nlohmann::json hostile = nlohmann::json::parse(*Engine::Files::ReadText(DataDir() + "/Replays/b.json"));
  hostile["canvases"].push_back({{"index", 1}, {"id", "x"}, {"position", {0, 0}}, {"strokes", "c-0.strokes"}});
  ASSERT_TRUE(Engine::Files::WriteAtomic(DataDir() + "/Replays/b.json", hostile.dump()));
  MyPicturesGallery* gallery = Open();
  Tap("Card", "Tile1");
  ASSERT_EQ(gallery->viewing(), 1);
  EXPECT_TRUE(Find("Viewer")->ActiveSelf());
  SwipeLeft();  // the next picture
  EXPECT_EQ(gallery->viewing(), 2);
  Tap("PreviousPicture");
  EXPECT_EQ(gallery->viewing(), 1);

  Tap("DeletePicture");
  auto* gate = Get<ParentGateOld::ParentGate>("CodeGate");
  ASSERT_TRUE(gate && gate->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(fs::exists(m_album + "/b.png"));  // nothing goes before the code
  for (int d : gate->CodeValues()) Tap("CodeKey" + std::to_string(d));
  Seconds(2.5f);  // the gate shows the right code, then reports
  EXPECT_FALSE(fs::exists(m_album + "/b.png"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(DataDir() + "/Replays")) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"c-0.strokes", "c.json"}));  // b's replay went with it, c's stays
  EXPECT_EQ(Names(*gallery), (std::vector<std::string>{"a.png", "c.png"}));
  EXPECT_EQ(gallery->viewing(), 1);  // the next picture takes its place
  Tap("CloseViewer");
  EXPECT_EQ(gallery->viewing(), -1);
}

// What a kill left in the replays' folder goes at start-up, once it is a
// minute old: a link whose picture is gone (with its records) and a record
// whose link was never written. Fresh files, and replays of pictures in any
// album, stay.
TEST_F(MyPicturesTest, StartUpRemovesOrphanedReplayFilesOlderThanAMinute) {
  Picture("kept.png", 1);
  Picture("elsewhere.png", 2);
  Link("kept.png", "", GoodRecord());
  Link("elsewhere.png", "", GoodRecord());
  const std::string other = DataDir() + "/OtherAlbum";
  fs::create_directories(other);
  fs::rename(m_album + "/elsewhere.png", other + "/elsewhere.png");  // a fallback album holds it
  Link("gone.png", "{\"picture\": \"gone.png\"}", GoodRecord(), 0);
  Link("damaged.png", "{\"picture\": ", GoodRecord(), 0);
  const std::string folder = DataDir() + "/Replays";
  ASSERT_TRUE(Engine::Files::WriteAtomic(folder + "/unlinked-0.strokes", GoodRecord()));
  ASSERT_TRUE(Engine::Files::WriteAtomic(folder + "/unlinked-1.strokes", GoodRecord()));
  ASSERT_TRUE(Engine::Files::WriteAtomic(folder + "/fresh-0.strokes", GoodRecord()));
  ASSERT_TRUE(Engine::Files::WriteAtomic(folder + "/fresh-gone.json", std::string_view("{}")));
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("fresh", 0) != 0) fs::last_write_time(e.path(), old);

  using FernHall::Games::Painting::PaintingReplayLink;
  EXPECT_TRUE(PaintingReplayLink::RemoveOrphans({DataDir() + "/NoSuchAlbum", other}).empty())
      << "an album that cannot be read judges nothing";
  Engine::LogCapture log;
  EXPECT_EQ(PaintingReplayLink::RemoveOrphans({m_album, other}).size(), 6u);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"elsewhere-0.strokes", "elsewhere.json", "fresh-0.strokes",
                                            "fresh-gone.json", "kept-0.strokes", "kept.json"}));
  EXPECT_EQ(log.CountContaining("[PaintingReplayLink] Removed the orphaned replay file " + folder + "/gone.json"), 1);
}

}  // namespace
}  // namespace Marrowfen::Testing
