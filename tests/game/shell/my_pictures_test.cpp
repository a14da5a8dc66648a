// "My pictures" in a real scene on the virtual clock, over a real album
// folder: newest first, thumbnails decoded in the background, a bad file
// logged once while the rest show, pictures added and removed outside the
// game, the viewer's swipe, and a delete that waits for the code gate.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image/image.h"
#include "engine/services/services.h"
#include "game/scenes/pictures_scene.h"
#include "game/shell/globals.h"
#include "game/shell/my_pictures_gallery.h"
#include "game/shell/parent_gate_old.h"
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
  for (const char* name : {"new.png", "middle.png", "old.png"}) EXPECT_TRUE(gallery->ThumbnailReady(m_album + "/" + name)) << name;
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

TEST_F(MyPicturesTest, TheViewerSwipesAndDeletesOnlyBehindTheCodeGate) {
  Picture("a.png", 1, 10);
  Picture("b.png", 2, 20);
  Picture("c.png", 3, 30);
  MyPicturesGallery* gallery = Open();
  Tap("Card", "Tile1");
  ASSERT_EQ(gallery->viewing(), 1);
  EXPECT_TRUE(Find("Viewer")->ActiveSelf());
  // A swipe to the left: the next picture.
  Engine::Input::FeedPointerDown(0, {120, 60});
  Frames(1);
  Engine::Input::FeedPointerMove(0, {60, 60});
  Frames(1);
  Engine::Input::FeedPointerUp(0, {20, 60});
  Frames(1);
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
  EXPECT_EQ(Names(*gallery), (std::vector<std::string>{"a.png", "c.png"}));
  EXPECT_EQ(gallery->viewing(), 1);  // the next picture takes its place
  Tap("CloseViewer");
  EXPECT_EQ(gallery->viewing(), -1);
}

}  // namespace
}  // namespace Marrowfen::Testing
