/*
 * Saves small pictures through the gallery service and follows each from the call, over the save
 * thread, to the file on disk and the answer given in a later frame. The base fixture points the
 * service at a pictures folder inside the test's data folder, and its Save helper runs the frame
 * that brings the answer. A second fixture redirects HOME and the desktop's configuration to try
 * the chain of fallback folders. Permissions, refused names, numbered duplicates, listing and
 * deletion are checked against the same folders, and service settings must be made before the save
 * they are meant to affect.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/files.h"
#include "engine/image/image.h"
#include "engine/render/texture2d.h"
#include "engine/services/services.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using Engine::GalleryPermission;
using Engine::GalleryService;

// Shared by the tests that save into a set folder, and the base of the fallback fixture below. The
// texture is 4 by 3 so that swapped width and height would show.
class GalleryServiceTest : public EngineTest {
 protected:
  // The base SetUp has to run first, because DataDir is used right after it.
  void SetUp() override {
    EngineTest::SetUp();
    GalleryService::SetPicturesPath(DataDir() + "/pictures");
    m_texture.Fill({200, 40, 30, 255});
    m_texture.SetPixel(0, 0, Engine::Color{0, 0, 1, 1});  // bottom-left marks the row order
  }
  // Counting the calls, and not just noting that one came, lets Save catch a callback that runs
  // twice.
  struct Outcome {
    int calls = 0;
    bool success = false;
    std::string path;
  };
  // The callback holds a reference to the local result, so the frame that answers must run before
  // this returns. A caller that needs several saves pending at once cannot use this helper and
  // calls SaveImage directly.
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
  // The marked pixel is blue, so row 0 starts with bytes 0, 0, 255. Row 2, the last of three,
  // starts with the fill's red of 200. A flipped picture would swap these values.
  EXPECT_EQ(image.Row(0)[2], 255);
  EXPECT_EQ(image.Row(2)[0], 200);
}

TEST_F(GalleryServiceTest, SecondSaveUnderTheSameNameKeepsTheFirst) {
  Outcome first = Save("Marrowfen", "picture.png");
  Outcome second = Save("Marrowfen", "picture.png");
  ASSERT_TRUE(first.success && second.success);
  // The number goes before the extension, so the file is still a .png.
  EXPECT_EQ(second.path, DataDir() + "/pictures/Marrowfen/picture (1).png");
  EXPECT_TRUE(Engine::Files::Exists(first.path));
}

// Saves handed over in one frame are encoded and written on the gallery's
// save thread in the order they came (the numbered names follow it), the
// frame that hands them over waits for none of it, and a picture's
// `prepare` runs there, off the main thread, and makes what is saved.
TEST_F(GalleryServiceTest, SavesOfOneFrameAreWrittenInOrderOffTheMainThread) {
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i)
    GalleryService::SaveImage(m_texture, "Marrowfen", "picture.png",
                              [&paths](bool ok, const std::string& path) { paths.push_back(ok ? path : "failed"); });
  const std::thread::id main = std::this_thread::get_id();
  // Starts as the main thread's id, so the check below also fails if the prepare function never
  // runs.
  std::thread::id preparedOn = main;
  // Has no pixels of its own, so whatever is decoded later can only have come from the prepare
  // function.
  Engine::ImageData empty;
  GalleryService::SaveImage(
      empty, "Marrowfen", "prepared.png",
      [&paths](bool ok, const std::string& path) { paths.push_back(ok ? path : "failed"); },
      [&preparedOn](Engine::ImageData& picture) {
        preparedOn = std::this_thread::get_id();
        // Two pixels in one row with four channels, which makes the 2 * 1 * 4 = 8 bytes listed.
        // The second alpha of 128 shows that partly transparent pixels come back unchanged.
        picture = {2, 1, 4, {10, 20, 30, 255, 40, 50, 60, 128}};
      });
  EXPECT_TRUE(paths.empty()) << "the answers wait for the frame loop";
  // This one frame has to deliver all four answers, since the paths are compared straight after
  // it.
  Frames(1);
  const std::string album = DataDir() + "/pictures/Marrowfen/";
  EXPECT_EQ(paths, (std::vector<std::string>{album + "picture.png", album + "picture (1).png",
                                             album + "picture (2).png", album + "prepared.png"}));
  EXPECT_NE(preparedOn, main);
  auto bytes = Engine::Files::ReadBytes(album + "prepared.png");
  ASSERT_TRUE(bytes);
  Engine::ImageData image;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*bytes, image, error)) << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.channels, 4);
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));
}

// A picture handed over is on disk once the engine is reset (as the program
// ends), even though no frame came to answer it.
TEST_F(GalleryServiceTest, APictureHandedOverIsWrittenBeforeAReset) {
  bool answered = false;
  GalleryService::SaveImage(m_texture, "Marrowfen", "last.png",
                            [&answered](bool, const std::string&) { answered = true; });
  // Built before the reset, so the check does not depend on what DataDir returns afterwards.
  const std::string pictures = DataDir() + "/pictures";
  Engine::App::Reset();
  EXPECT_TRUE(Engine::Files::Exists(pictures + "/Marrowfen/last.png"));
  // The pending callback is dropped by the reset and not run late; only the file is guaranteed.
  EXPECT_FALSE(answered);
}

TEST_F(GalleryServiceTest, PermissionStatesAndRequests) {
  // The dialog's answer counts only when the state before is ShouldAsk. The first two rows give
  // the dialog the opposite answer to show that a settled state ignores it.
  struct Case {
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
    // Checking must not ask: the state is still the one set above, even for ShouldAsk, until
    // RequestPermission is called.
    EXPECT_EQ(GalleryService::CheckPermission("Marrowfen"), c.before);
    EXPECT_EQ(GalleryService::RequestPermission(), c.after);
    EXPECT_EQ(GalleryService::CheckPermission("Marrowfen"), c.after);
  }
}

// A refusal takes the same route as a success: Save expects exactly one callback, and only once a
// frame has run. Each case also expects its own log line exactly once, so a refusal for the wrong
// reason fails.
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
  // This is where "../escape" would lead when resolved from the pictures folder.
  EXPECT_FALSE(std::filesystem::exists(DataDir() + "/escape"));
}

// An environment variable set for the test's length, restored after.
class ScopedEnv {
 public:
  // The old value is copied before setenv, which may make the pointer from getenv invalid. If the
  // variable was not set, m_old stays empty and the destructor unsets it again, which differs from
  // setting it to an empty string.
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { m_old ? (void)setenv(m_name, m_old->c_str(), 1) : (void)unsetenv(m_name); }
  // A copy would restore the variable a second time, possibly over a value set since.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the uses here pass string
  // literals.
  const char* m_name;
  std::optional<std::string> m_old;
};

// The desktop's pictures folder is ~/Bilder (from user-dirs.dirs).
class GalleryFallbackTest : public GalleryServiceTest {
 protected:
  // Set up once the test's data folder exists: HOME must never name a real folder.
  void SetUp() override {
    GalleryServiceTest::SetUp();
    m_home = DataDir() + "/home";
    m_bilder = m_home + "/Bilder/Marrowfen";
    m_pictures = m_home + "/Pictures/Marrowfen";
    // Capital P: this is the service's own fallback in the data folder, distinct from the
    // lowercase "pictures" folder that the base fixture sets.
    m_data = DataDir() + "/Pictures/Marrowfen";
    // Held by pointer because the value is known only once DataDir exists. The variables are
    // restored when the fixture is destroyed, after TearDown has run.
    m_homeEnv = std::make_unique<ScopedEnv>("HOME", m_home);
    m_configEnv = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_home + "/.config");
    std::filesystem::create_directories(m_home + "/.config");
    // $HOME is written out literally, so the service has to expand it and arrives at the
    // redirected home.
    std::ofstream(m_home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    GalleryService::Reset();                // the desktop's own pictures folder, not a set one
    GalleryService::SetHomeFallback(true);  // as in a run in a window
  }
  std::string m_home, m_bilder, m_pictures, m_data;
  std::unique_ptr<ScopedEnv> m_homeEnv, m_configEnv;
};

// Each case blocks folders of the album with a plain file where the folder
// goes (which no right to write gets past, root's included).
TEST_F(GalleryFallbackTest, APictureGoesToTheFirstFolderThatTakesItAndTheLogSaysWhere) {
  ASSERT_EQ(GalleryService::AlbumFolders("Marrowfen"), (std::vector<std::string>{m_bilder, m_pictures, m_data}));
  struct Case {
    // Paths that become plain files. Blocking a parent such as home/Bilder stops the album folder
    // below it from being created, while blocking the album path itself leaves the parent usable.
    std::vector<std::string> blocked;
    std::string keptIn;  // empty: nowhere
  } cases[] = {{{}, m_bilder},
               {{m_bilder}, m_pictures},
               {{m_bilder, m_home + "/Pictures"}, m_data},
               {{m_home + "/Bilder", m_pictures, DataDir() + "/Pictures"}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptIn);
    // Clears the files and folders of the case before. A leftover block would stop
    // create_directories, and a leftover picture.png would turn the next save into "picture
    // (1).png".
    for (const std::string& dir : {m_home + "/Bilder", m_home + "/Pictures", DataDir() + "/Pictures"})
      std::filesystem::remove_all(dir);
    for (const std::string& block : c.blocked) {
      std::filesystem::create_directories(std::filesystem::path(block).parent_path());
      std::ofstream(block) << "not a folder";
    }
    // Permission follows from the folders: one usable folder anywhere in the chain is enough for
    // Granted, and none means Denied.
    EXPECT_EQ(GalleryService::CheckPermission("Marrowfen"),
              c.keptIn.empty() ? GalleryPermission::Denied : GalleryPermission::Granted);
    Engine::LogCapture log;
    Outcome out = Save("Marrowfen", "picture.png");
    EXPECT_EQ(out.success, !c.keptIn.empty());
    EXPECT_EQ(out.path, c.keptIn.empty() ? "" : c.keptIn + "/picture.png");
    // The "instead of" line is due only when a fallback took the picture. It is absent when the
    // first folder worked and when nothing could be kept, the latter having its own line below.
    EXPECT_EQ(log.Count("[GalleryService] Kept picture.png in " + c.keptIn + " instead of " + m_bilder),
              c.keptIn.empty() || c.keptIn == m_bilder ? 0 : 1);
    EXPECT_EQ(log.Count("[GalleryService] No copy of picture.png could be written into any folder of the album "
                        "'Marrowfen'"),
              c.keptIn.empty() ? 1 : 0);
  }
}

TEST_F(GalleryFallbackTest, TheAlbumListsThePicturesOfAllItsFolders) {
  for (const std::string& folder : {m_bilder, m_pictures, m_data}) {
    std::filesystem::create_directories(folder);
    // The path length gives each folder's file a different name. Beyond the shared DataDir prefix
    // the three paths add 22, 24 and 19 characters, so the numbers cannot coincide.
    std::ofstream(folder + "/mfn_" + std::to_string(folder.size()) + "_.png") << "a picture";
  }
  const auto listed = Engine::GalleryPictures::List("Marrowfen");
  ASSERT_EQ(listed.size(), 3u);
  // Only the album and file name are passed, so Delete has to find the right folder among the
  // three by itself.
  ASSERT_TRUE(Engine::GalleryPictures::Delete("Marrowfen", listed[1].fileName));
  EXPECT_FALSE(std::filesystem::exists(listed[1].path)) << "deleted where it was kept";
  EXPECT_EQ(Engine::GalleryPictures::List("Marrowfen").size(), 2u);
}

TEST_F(GalleryServiceTest, HomePicturesIsAFallbackOnlyWhenTurnedOn) {
  // HOME is redirected even though the first check expects no folder from it: that shows the
  // fallback is off, and later keeps the expected path inside the data folder.
  ScopedEnv homeEnv("HOME", DataDir() + "/home");
  const std::string set = DataDir() + "/pictures/Marrowfen", data = DataDir() + "/Pictures/Marrowfen";
  EXPECT_EQ(GalleryService::AlbumFolders("Marrowfen"), (std::vector<std::string>{set, data}));
  GalleryService::SetHomeFallback(true);  // a set pictures folder (an unplugged stick) falls back there too
  EXPECT_EQ(GalleryService::AlbumFolders("Marrowfen"),
            (std::vector<std::string>{set, DataDir() + "/home/Pictures/Marrowfen", data}));
  // An album name that leaves the pictures folder gets no folders at all, not even the fallbacks.
  EXPECT_TRUE(GalleryService::AlbumFolders("../escape").empty());
}

TEST_F(GalleryServiceTest, HeadlessDefaultStaysInTheDataFolder) {
  // Drops the folder set in SetUp; otherwise PicturesPath would return that one and not the
  // default.
  GalleryService::Reset();
  Engine::Application::SetHeadless(true);
  EXPECT_EQ(GalleryService::PicturesPath(), DataDir() + "/Pictures");
  Engine::Application::SetHeadless(false);
}

}  // namespace
}  // namespace Marrowfen::Testing
