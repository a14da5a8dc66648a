// The capture sequence on the virtual clock: rescue, permission, countdown,
// gallery picture, overlay and the way back to the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "engine/services/analytics_service.h"
#include "engine/services/gallery_service.h"
#include "game/painting/painting.h"
#include "game/shell/manager.h"
#include "game/shell/profile_manager.h"
#include "tests/game/painting/painting_scene_fixture.h"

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

TEST_F(CaptureTest, DeniedPermissionSavesNothingButKeepsTheRescue) {
  Engine::GalleryService::SetPermission(Engine::GalleryPermission::Denied);
  Open();
  Tap("Capture Button");
  // No wait before this check: a refusal leads back to the tool at once, without a countdown.
  EXPECT_EQ(CurrentState(), "Draw");
  Wait(4);
  EXPECT_TRUE(GalleryFiles().empty());
  EXPECT_EQ(m_log.Count("[PaintingActivity] Permission: Denied"), 1);
  EXPECT_EQ(m_permissions, std::vector<bool>{false});
  EXPECT_EQ(m_log.CountContaining("Saving Image"), 0);
  EXPECT_EQ(Rescues(), 1u);
  EXPECT_EQ(MFN::Manager::Instance()->SavedCharacter(), Globals::CHARACTERS::Nib);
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
