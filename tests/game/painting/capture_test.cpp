// The capture sequence on the virtual clock: rescue, permission, countdown,
// gallery picture, overlay and the way back to the tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "engine/assets/asset_loader.h"
#include "engine/audio/audio.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/services/analytics_service.h"
#include "engine/services/gallery_service.h"
#include "engine/ui/back_control.h"
#include "game/painting/painting.h"
#include "game/shell/manager.h"
#include "game/shell/profile_manager.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "tests/game/painting/painting_scene_fixture.h"
#include "tests/support/stand_in_scenes.h"

namespace Marrowfen::Testing {
namespace {

using MFN::Globals;
using namespace MFN::Painting;
namespace fs = std::filesystem;

// Runs the step from a painted page to a picture in the gallery inside the real painting scene. A
// tap on the capture button records the rescue, then settles the permission, and after a countdown
// the picture is saved and shown on an overlay before the Draw state returns. The fixture collects
// permission events and log lines and reads the album from disk, so each test can tell how far the
// sequence got. The rescue comes first and must survive a capture that ends without a file.
class CaptureTest : public PaintingSceneTest {
 protected:
  void SetUp() override {
    PaintingSceneTest::SetUp();
    Engine::AnalyticsService::Recorded().Subscribe([this](const Engine::AnalyticsEvent& e) {
      // The filter goes by name and by the presence of parameters. std::get throws if the first
      // parameter does not hold a bool, so the event must keep its answer in first place.
      if (e.name == "PaintingPermissions" && e.parameters)
        m_permissions.push_back(std::get<bool>(e.parameters->front().second));
    });
  }
  void Open(Globals::CHARACTERS character = Globals::CHARACTERS::Nib) {
    OpenScene(character);
    m_logic->GoToDrawState();
    // Gives the controls time to grow in; a button still at scale zero could not be tapped.
    Wait(2.5f);
  }
  std::vector<fs::path> GalleryFiles() const {
    std::vector<fs::path> files;
    const fs::path album = fs::path(Engine::GalleryService::PicturesPath()) / "Marrowfen";
    std::error_code ec;
    // With the error code, a missing album gives an empty list and not an exception, which the
    // tests that expect no picture depend on. Directory order is unspecified, so callers should
    // not read a sequence into it.
    for (auto& e : fs::directory_iterator(album, ec)) files.push_back(e.path());
    return files;
  }
  // Counts entries, so the same friend captured twice counts as two.
  size_t Rescues() const { return MFN::Profiles::ProfileManager::Instance()->ActiveProfile().RescueData.size(); }

  std::vector<bool> m_permissions;
  Engine::LogCapture m_log;
};

TEST_F(CaptureTest, CountdownThenPictureRevealAndBackToTheTool) {
  Open(Globals::CHARACTERS::Quibble);
  std::vector<std::pair<std::string, double>> shown;
  auto* countdown = FindComponent<Engine::SceneStateMachine>("Countdown");
  const double start = Engine::Time::TimeAsDouble();
  countdown->StateChanged.Subscribe([&](Engine::GameObject* s) {
    shown.emplace_back(s ? s->Name() : "", Engine::Time::TimeAsDouble() - start);
  });
  Tap("Capture Button");
  EXPECT_EQ(CurrentState(), "Capture");
  EXPECT_EQ(MFN::Manager::Instance()->SavedCharacter(), Globals::CHARACTERS::Quibble);
  // Checked straight after the tap, before the countdown has ended: the rescue does not wait for
  // the picture.
  EXPECT_EQ(Rescues(), 1u);

  // The last countdown state is due at 1/60 + 3 x 0.75, about 2.27 s, so after 2.5 s the shutter
  // has fired and the overlay is still up.
  Wait(2.5f);
  ASSERT_GE(shown.size(), 4u);
  const char* names[] = {"three", "two", "one", "capture"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[i].first, names[i]);
    // The tap's down frame came one frame before the click.
    EXPECT_NEAR(shown[i].second, 1.0 / 60 + 0.75 * i, 1.5 / 60) << names[i];
  }
  EXPECT_EQ(m_log.Count("[PaintingActivity] Permission: Granted"), 1);
  EXPECT_EQ(m_log.Count("[PaintingStateCapture] Saving Image to Camera Roll"), 1);
  EXPECT_EQ(m_permissions, std::vector<bool>{true});
  EXPECT_TRUE(Find("Overlay")->ActiveInHierarchy());

  Wait(0.5f);  // the gallery's callback has come
  EXPECT_EQ(m_log.Count("[PaintingStateCapture] Saved image to gallery Successfully!"), 1);
  auto files = GalleryFiles();
  ASSERT_EQ(files.size(), 1u);
  // The name must be the prefix, exactly 17 digits and a closing underscore before the extension;
  // regex_match covers the whole name, so nothing may stand around it.
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(mfn_\d{17}_\.png)")))
      << files[0].filename();
  Engine::ImageData image;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(files[0].string()), image, error)) << error;
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.height, 512);
  // The screen texture keeps the frame's size on screen: 480 layout pixels at a quarter scale.
  EXPECT_EQ(m_capture->tempTexture()->Width(), 120);
  EXPECT_EQ(m_capture->tempTexture()->Height(), 120);
  // The card shows the saved picture in the square page's container; the wide
  // container, which lies over it in the card, is hidden.
  auto* square = FindComponent<Engine::Image>("Picture Square");
  ASSERT_TRUE(square && square->GetGameObject()->ActiveInHierarchy());
  ASSERT_TRUE(square->GetSprite());
  EXPECT_EQ(square->GetSprite()->GetTexture()->Width(), 512);
  EXPECT_FALSE(Find("Picture Wide")->ActiveInHierarchy());

  // Six seconds have now passed since the tap. The overlay was due to go at about 5.77 s, so the
  // button has had only some 0.23 s in the Draw state and is still at zero scale below.
  Wait(3.0f);  // 3.5 s after the shutter the overlay is gone
  EXPECT_FALSE(Find("Overlay")->ActiveInHierarchy());
  EXPECT_EQ(CurrentState(), "Draw");
  auto* button = FindComponent<GeneralUIButton>("Capture Button");
  EXPECT_EQ(button->GetTransform()->LocalScale().x, 0);
  Wait(2.5f);
  EXPECT_NEAR(button->GetTransform()->LocalScale().x, 1, 1e-3f);
}

// Whether a playing channel is sounding now: its clip has sound within 20 ms
// of its playback position (a line's padding and fade are silent).
bool Audible(FernHall::Audio::AudioChannel& channel) {
  Engine::AudioSource* source = channel.GetAudioSource();
  if (!channel.IsPlaying() || !source || !source->Clip()) return false;
  const Engine::AudioClip& clip = *source->Clip();
  const int64_t at = int64_t(channel.Time() * float(clip.Frequency()));
  const int64_t span = clip.Frequency() / 50;
  for (int64_t f = std::max<int64_t>(0, at - span); f < std::min(clip.Samples(), at + span); ++f)
    if (std::fabs(clip.Data()[size_t(f * clip.Channels())]) > 0.03f) return true;
  return false;
}

// Each count word sounds on its own, never under a beep, and to its end.
TEST_F(CaptureTest, TheCountdownWordsAreHeardBetweenTheBeeps) {
  Open();
  const std::string beep = m_capture->m_sfxCountdownBeep.RuntimeKey();
  const std::string words[] = {m_capture->m_voCountThree.RuntimeKey(), m_capture->m_voCountTwo.RuntimeKey(),
                               m_capture->m_voCountOne.RuntimeKey()};
  // Loaded beforehand, so each plays at the moment it is asked for.
  std::vector<Engine::AsyncOperationHandle> held;
  for (const std::string& key : {beep, words[0], words[1], words[2]}) {
    held.push_back(Engine::AssetLoader::LoadAssetAsync<FernHall::Audio::AudioConfig>(key));
    for (int i = 0; i < 5000 && !held.back().IsDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    ASSERT_EQ(held.back().Status(), Engine::AsyncOperationStatus::Succeeded) << key;
  }
  Tap("Capture Button");
  int beeps = 0, together = 0;
  int heard[3] = {0, 0, 0};
  bool beepWas = false;
  for (int frame = 0; frame < 150; ++frame) {
    bool beepNow = false, wordNow = false;
    for (FernHall::Audio::AudioChannel* channel : FernHall::Audio::AudioManager::Instance()->Channels()) {
      if (!Audible(*channel)) continue;
      if (channel->Key() == beep) beepNow = true;
      for (int w = 0; w < 3; ++w)
        if (channel->Key() == words[w]) ++heard[w], wordNow = true;
    }
    beeps += beepNow && !beepWas ? 1 : 0;
    together += beepNow && wordNow ? 1 : 0;
    beepWas = beepNow;
    Frames(1);
  }
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(together, 0) << "frames in which a beep sounded over a word";
  for (int w = 0; w < 3; ++w) EXPECT_GE(heard[w], 15) << words[w] << ": a quarter of a second of speech at least";
}

// After the reveal's sheen has swept by, the card shows the picture as it
// was saved: nothing lies over it that washes it out.
TEST_F(CaptureTest, TheCardShowsThePictureClearly) {
  Open();
  Tap("Tool-Bucket");
  PickColour(11);  // near black: a white veil over it shows at once
  TapAt(ScreenCentre("Capture Frame Square") + Engine::Vector2{36, 36});  // the night sky
  Wait(1);
  m_capture->m_skipCountdown = true;
  Tap("Capture Button");
  Wait(2);
  auto* square = FindComponent<Engine::Image>("Picture Square");
  ASSERT_TRUE(square && square->GetSprite());
  const Engine::Texture2D& picture = *square->GetSprite()->GetTexture();
  const auto c = square->GetRectTransform()->GetWorldCorners();  // screen pixels on the overlay canvas
  const Engine::RenderTexture& screen = Engine::Screen::Image();
  double difference = 0;
  int count = 0;
  for (int y = int(c[0].y) + 2; y < int(c[2].y) - 2; ++y)
    for (int x = int(c[0].x) + 2; x < int(c[2].x) - 2; ++x) {
      const Engine::Color32 shown = screen.Row(y)[x];
      const Engine::Color32 saved = picture.GetPixel32(int((x + 0.5f - c[0].x) / (c[2].x - c[0].x) * picture.Width()),
                                                       int((y + 0.5f - c[0].y) / (c[2].y - c[0].y) * picture.Height()));
      difference += (std::abs(shown.r - saved.r) + std::abs(shown.g - saved.g) + std::abs(shown.b - saved.b)) / 3.0;
      ++count;
    }
  ASSERT_GT(count, 400);
  EXPECT_LT(difference / count, 10) << "the card's picture differs from the saved one";
}

TEST_F(CaptureTest, WidePagesSaveAt512By384AndTheScreenTextureIsReused) {
  Open(Globals::CHARACTERS::Dusk);
  m_capture->m_skipCountdown = true;
  Tap("Capture Button");
  Wait(4);
  Engine::Texture2D* first = m_capture->tempTexture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 160);  // the page's 640 x 480 on a quarter-size screen
  // The layout is 1024 wide, so 320 pixels give a scale of 0.3125: the 640 x 480 page becomes 200
  // x 150 on screen.
  Engine::Screen::SetResolution(320, 240);  // the page grows on screen, and the frame with it
  m_logic->GoToCaptureState();
  Wait(4);
  // The same texture object is expected with a new size, so it is resized in place and pointers to
  // it stay good across captures.
  EXPECT_EQ(m_capture->tempTexture(), first);
  EXPECT_EQ(first->Width(), 200);
  EXPECT_EQ(first->Height(), 150);
  auto files = GalleryFiles();
  ASSERT_EQ(files.size(), 2u);
  for (const auto& f : files) {
    Engine::ImageData image;
    std::string error;
    ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(f.string()), image, error));
    // The saved size follows the page's shape and not the screen: 512 wide, and 512 x 480 / 640 =
    // 384 high, for both screen sizes.
    EXPECT_EQ(image.width, 512);
    EXPECT_EQ(image.height, 384);
  }
  EXPECT_EQ(Rescues(), 2u);
}

TEST_F(CaptureTest, TheSavedPictureIsThePageTheCameraShowsAtEveryScreenShape) {
  const struct {
    int width, height;
    Globals::CHARACTERS character;
  } cases[] = {{1024, 768, Globals::CHARACTERS::Dusk},
               {2048, 1536, Globals::CHARACTERS::Nib},
               {2340, 1080, Globals::CHARACTERS::Dusk},  // wide: the zoomed camera
               {2340, 1080, Globals::CHARACTERS::Nib},
               {768, 1024, Globals::CHARACTERS::Dusk}};  // tall: the view grows taller
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " " + Globals::Name(k.character));
    // Set before the scene opens, so that camera and layout start out with this shape.
    Engine::Screen::SetResolution(k.width, k.height);
    OpenScene(k.character);
    m_logic->GoToDrawState();
    Frames(2);
    // The page on screen: its canvases' corners through the camera that renders.
    auto* canvas = m_logic->canvases().front().Get();
    Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Vector2 c = canvas->position();
    const Engine::Vector3 lo = camera->WorldToScreenPoint({c.x - canvas->canvasWidth() / 2, c.y - canvas->canvasHeight() / 2, 0});
    const Engine::Vector3 hi = camera->WorldToScreenPoint({c.x + canvas->canvasWidth() / 2, c.y + canvas->canvasHeight() / 2, 0});
    ASSERT_GE(lo.x, 0);
    ASSERT_LE(hi.y, k.height) << "the page fits the screen";
    const Engine::RenderTexture& screen = Engine::Screen::Image();
    // A copy is needed because the capture changes what is on screen, and the comparison wants the
    // page as it was before.
    std::vector<Engine::Color32> before(screen.PixelData(), screen.PixelData() + size_t(k.width) * k.height);

    // Clears the pictures of the case before, so that the one file found below is this case's own.
    for (const auto& f : GalleryFiles()) fs::remove(f);
    m_capture->m_skipCountdown = true;
    m_logic->GoToCaptureState();
    Frames(3);
    auto files = GalleryFiles();
    ASSERT_EQ(files.size(), 1u);
    Engine::ImageData image;
    std::string error;
    ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(files[0].string()), image, error));
    // Each saved pixel against the screen pixel at its place on the page: the
    // whole picture, and its outer strips, where a frame off the page would show the card.
    double total = 0, edges = 0;
    int edgeCount = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        // Takes the centre of the saved pixel and finds the same fraction of the page on screen.
        // With a page from 200 to 840 and a picture 512 wide, one step is 1.25 screen pixels: x =
        // 0 gives 200.6, so pixel 200, and x = 511 gives 839.4, so pixel 839. Rows are matched
        // without a flip, so picture and screen must count them in the same direction.
        const int sx = int(lo.x + (x + 0.5f) * (hi.x - lo.x) / image.width);
        const int sy = int(lo.y + (y + 0.5f) * (hi.y - lo.y) / image.height);
        const Engine::Color32 want = before[size_t(sy) * k.width + sx];
        // Steps by the decoded channel count, so pictures with or without alpha are read alike.
        const uint8_t* got = image.Row(y) + x * image.channels;
        const double d = (std::abs(got[0] - want.r) + std::abs(got[1] - want.g) + std::abs(got[2] - want.b)) / 3.0;
        total += d;
        // The outer strip is summed apart because the whole average would hide it. In a 512 x 384
        // picture it has 14080 of 196608 pixels, about 7 percent, so an error of 100 there would
        // add only 7 to the total and pass the limit of 12.
        if (x < 8 || y < 8 || x >= image.width - 8 || y >= image.height - 8) {
          edges += d;
          ++edgeCount;
        }
      }
    // Thin lines resample differently from the nearest screen pixel; a frame
    // that misses the page (the fixed frame on the wide screen) differs by 50 and 100.
    EXPECT_LT(total / (image.width * image.height), 12) << "the picture is the page";
    EXPECT_LT(edges / edgeCount, 40) << "and nothing beside it";
  }
}

// Where the album cannot be kept, the card says so instead of praising, and
// the page stays as it was; a picture that went to the fallback folder is praised.
TEST_F(CaptureTest, ThePictureIsKeptInTheFallbackFolderOrTheCardSaysItCouldNotBe) {
  const std::string pictures = DataDir() + "/Desktop Pictures";
  const std::string fallback = DataDir() + "/Pictures/Marrowfen";
  Engine::GalleryService::SetPicturesPath(pictures);
  fs::create_directories(pictures);
  std::ofstream(pictures + "/Marrowfen") << "a file where the album goes";
  struct Case {
    const char* name;
    bool blockFallback;  // a file where the data folder's album goes too
    bool denied;         // the permission setting answers Denied
    bool kept;
  } cases[] = {{"fallback", false, false, true}, {"no folder", true, false, false}, {"denied", false, true, false}};
  Open();
  const std::vector<Engine::Color32> page = [&] {
    const Engine::RenderTexture& rt = *m_logic->canvases().front()->renderTexture();
    return std::vector<Engine::Color32>(rt.PixelData(), rt.PixelData() + size_t(rt.Width()) * rt.Height());
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fallback);
    if (c.blockFallback) std::ofstream(fallback) << "not a folder";
    Engine::GalleryService::SetPermission(c.denied ? Engine::GalleryPermission::Denied
                                                   : Engine::GalleryPermission::Granted);
    m_log.Clear();
    m_capture->m_skipCountdown = true;
    Tap("Capture Button");
    Wait(1);
    ASSERT_TRUE(Find("Overlay")->ActiveInHierarchy()) << "the child sees the picture either way";
    EXPECT_EQ(FindComponent<Engine::Text>("Praise")->GetText(),
              c.kept ? "Well done!" : "We could not keep it this time.");
    EXPECT_EQ(m_capture->lastKept(), std::optional<bool>(c.kept));
    std::error_code ec;
    EXPECT_EQ(fs::is_directory(fallback) && !fs::is_empty(fallback, ec), c.kept);
    if (c.kept) {
      EXPECT_EQ(m_log.CountContaining("[GalleryService] Kept mfn_"), 1) << "the log says where it went";
    }
    EXPECT_EQ(m_log.Count("[PaintingStateCapture] Saved image to gallery Successfully!"), c.kept ? 1 : 0);
    Wait(6);
    EXPECT_EQ(CurrentState(), "Draw");
  }
  const Engine::RenderTexture& rt = *m_logic->canvases().front()->renderTexture();
  EXPECT_TRUE(std::equal(page.begin(), page.end(), rt.PixelData())) << "the page is kept as it was";
  EXPECT_EQ(m_permissions, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Rescues(), 3u);
}

// Esc (the back button) during the countdown: the picture is taken at once
// and saved, and only then is the page left for the map.
TEST_F(CaptureTest, LeavingDuringTheCountdownTakesAndKeepsThePictureFirst) {
  StandInScenes::RegisterMissing();
  Open();
  Tap("Capture Button");
  Wait(0.4f);  // "three" shows
  ASSERT_EQ(CurrentState(), "Capture");
  ASSERT_TRUE(GalleryFiles().empty());
  Engine::BackControl::RequestBack();
  Frames(4);
  EXPECT_EQ(m_log.Count("[BackControl] Back pressed Back"), 1);
  EXPECT_EQ(m_log.Count("[PaintingStateCapture] Leaving during the countdown: the picture is taken now"), 1);
  EXPECT_EQ(GalleryFiles().size(), 1u) << "kept before leaving";
  EXPECT_EQ(m_log.Count("[PaintingStateCapture] Saved image to gallery Successfully!"), 1);
  Wait(4);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->Name(), Globals::Name(Globals::SCENE_NAMES::s03_ComputerMap));
  EXPECT_EQ(GalleryFiles().size(), 1u) << "one picture, taken once";
}

TEST_F(CaptureTest, ShouldAskWaitsForTheGrownUpsAnswer) {
  Engine::GalleryService::SetPermission(Engine::GalleryPermission::ShouldAsk);
  Open();
  Tap("Capture Button");
  // Three seconds are longer than the whole countdown, so a sequence that did not wait for the
  // answer would have saved by now.
  Wait(3);
  EXPECT_TRUE(Find("Save Permission")->ActiveInHierarchy());
  EXPECT_EQ(CurrentState(), "Capture");
  EXPECT_EQ(m_log.CountContaining("Saving Image"), 0);
  Tap("Yes");
  EXPECT_FALSE(Find("Save Permission")->ActiveInHierarchy());
  // The countdown starts with the answer, so the 2.27 s to the shutter and the gallery's reply
  // have to fit in here.
  Wait(3);
  EXPECT_EQ(m_log.Count("[PaintingActivity] Permission: Granted"), 1);
  EXPECT_EQ(GalleryFiles().size(), 1u);
}

TEST_F(CaptureTest, WithoutGallerySavingTheRevealAndRescueStillHappen) {
  Open();
  m_capture->m_saveToCameraRoll = false;
  m_capture->m_skipCountdown = true;
  Tap("Capture Button");
  Wait(0.5f);
  EXPECT_TRUE(Find("Overlay")->ActiveInHierarchy());
  Wait(4);
  EXPECT_TRUE(GalleryFiles().empty());
  // With saving switched off the permission is not looked at either, so neither answer is logged.
  EXPECT_EQ(m_log.CountContaining("Permission:"), 0);
  EXPECT_EQ(Rescues(), 1u);
  EXPECT_EQ(CurrentState(), "Draw");
}

TEST_F(CaptureTest, NoFrameReturnsToTheToolAndSaysSo) {
  Open();
  // Open uses Nib, whose page is square, so this is the frame the capture would look for.
  m_capture->m_captureFrameSquare = nullptr;
  Tap("Capture Button");
  EXPECT_EQ(CurrentState(), "Draw");
  EXPECT_EQ(m_log.Count("[PaintingStateCapture] Capture Frame is null so we have nothing to capture"), 1);
  EXPECT_EQ(Rescues(), 1u);
}

}  // namespace
}  // namespace Marrowfen::Testing
