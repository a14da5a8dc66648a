/*
 * Saves a small texture through GalleryService and checks the file, the path and the result handed
 * to the callback. The fixture points the pictures folder into the test's data folder and paints a
 * texture whose rows can be told apart. Its Save helper drives the asynchronous call to its end,
 * so a test gets a finished Outcome. Permission and headless mode are service or application
 * state, so a test sets them before the call that depends on them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/image/image.h"
#include "engine/render/texture2d.h"
#include "engine/services/services.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using Engine::GalleryPermission;
using Engine::GalleryService;

class GalleryServiceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GalleryService::SetPicturesPath(DataDir() + "/pictures");
    m_texture.Fill({200, 40, 30, 255});
    // The fill has red 200 and blue 30, the marker red 0 and blue 255, so one byte of a decoded
    // row tells which row it is.
    m_texture.SetPixel(0, 0, Engine::Color{0, 0, 1, 1});  // bottom-left marks the row order
  }
  struct Outcome {
    int calls = 0;
    bool success = false;
    std::string path;
  };
  // Runs one save to completion. The callback writes to the local out by reference, so the frame
  // has to run before this returns. The count goes from 0 to exactly 1, which catches a callback
  // made too early, twice or not at all.
  Outcome Save(const std::string& album, const std::string& name) {
    Outcome out;
    GalleryService::SaveImage(m_texture, album, name, [&out](bool ok, const std::string& path) {
      ++out.calls;
      out.success = ok;
      out.path = path;
    });
    EXPECT_EQ(out.calls, 0) << "the callback waits for the frame loop";
    Frames(1);
    EXPECT_EQ(out.calls, 1);
    return out;
  }
  Engine::Texture2D m_texture{4, 3};
};

TEST_F(GalleryServiceTest, SavesPngIntoAlbumFolderOnTheNextFrame) {
  Outcome out = Save("Marrowfen", "picture.png");
  ASSERT_TRUE(out.success);
  EXPECT_EQ(out.path, DataDir() + "/pictures/Marrowfen/picture.png");
  auto bytes = Engine::Files::ReadBytes(out.path);
  ASSERT_TRUE(bytes);
  Engine::ImageData image;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*bytes, image, error)) << error;
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 3);
  // Rows keep the texture's bottom-up order through the file.
  EXPECT_EQ(image.Row(0)[0], 0);
  // Row 0 still starts with the blue marker and row 2 with the fill's red 200. Had the rows been
  // flipped on the way, row 0 would start with 200.
  EXPECT_EQ(image.Row(0)[2], 255);
  EXPECT_EQ(image.Row(2)[0], 200);
}

TEST_F(GalleryServiceTest, SecondSaveUnderTheSameNameKeepsTheFirst) {
  Outcome first = Save("Marrowfen", "picture.png");
  Outcome second = Save("Marrowfen", "picture.png");
  ASSERT_TRUE(first.success && second.success);
  // The number goes before the extension, so the second file is still a .png.
  EXPECT_EQ(second.path, DataDir() + "/pictures/Marrowfen/picture (1).png");
  EXPECT_TRUE(Engine::Files::Exists(first.path));
}

TEST_F(GalleryServiceTest, PermissionStatesAndRequests) {
  struct Case {
    // The dialog's answer counts just when the state before is ShouldAsk. Granted with a Denied
    // dialog stays Granted, and Denied with a Granted dialog stays Denied.
    GalleryPermission before, dialog, after;
  } cases[] = {
      {GalleryPermission::Granted, GalleryPermission::Denied, GalleryPermission::Granted},
      {GalleryPermission::Denied, GalleryPermission::Granted, GalleryPermission::Denied},
      {GalleryPermission::ShouldAsk, GalleryPermission::Granted, GalleryPermission::Granted},
      {GalleryPermission::ShouldAsk, GalleryPermission::Denied, GalleryPermission::Denied},
  };
  for (const Case& c : cases) {
    GalleryService::SetPermission(c.before);
    GalleryService::SetRequestAnswer(c.dialog);
    EXPECT_EQ(GalleryService::CheckPermission(), c.before);
    EXPECT_EQ(GalleryService::RequestPermission(), c.after);
    EXPECT_EQ(GalleryService::CheckPermission(), c.after);
  }
}

TEST_F(GalleryServiceTest, RefusedSavesReportFailureAndWriteNothing) {
  struct Case {
    GalleryPermission permission;
    std::string album, name, log;
  } cases[] = {
      {GalleryPermission::Denied, "Marrowfen", "a.png", "[GalleryService] Not saving 'a.png': permission is Denied"},
      {GalleryPermission::ShouldAsk, "Marrowfen", "a.png",
       "[GalleryService] Not saving 'a.png': permission is ShouldAsk"},
      {GalleryPermission::Granted, "../escape", "a.png",
       "[GalleryService] Album name '../escape' leaves the pictures folder; not saving"},
      {GalleryPermission::Granted, "Marrowfen", "../a.png",
       "[GalleryService] File name '../a.png' is not a plain name in the album; not saving"},
      {GalleryPermission::Granted, "Marrowfen", "sub/a.png",
       "[GalleryService] File name 'sub/a.png' is not a plain name in the album; not saving"},
  };
  for (const Case& c : cases) {
    Engine::LogCapture log;
    GalleryService::SetPermission(c.permission);
    Outcome out = Save(c.album, c.name);
    EXPECT_FALSE(out.success) << c.log;
    EXPECT_TRUE(out.path.empty());
    EXPECT_EQ(log.Count(c.log), 1) << c.log;
  }
  EXPECT_FALSE(std::filesystem::exists(DataDir() + "/pictures/Marrowfen/a.png"));
  EXPECT_FALSE(std::filesystem::exists(DataDir() + "/a.png"));
  // Joined to DataDir()/pictures, the album "../escape" would resolve to this folder.
  EXPECT_FALSE(std::filesystem::exists(DataDir() + "/escape"));
}

TEST_F(GalleryServiceTest, HeadlessDefaultStaysInTheDataFolder) {
  GalleryService::Reset();
  Engine::Application::SetHeadless(true);
  // The capital P shows that Reset dropped the "/pictures" path given in SetUp and that this is
  // the headless default.
  EXPECT_EQ(GalleryService::PicturesPath(), DataDir() + "/Pictures");
  Engine::Application::SetHeadless(false);
}

}  // namespace
}  // namespace Marrowfen::Testing
