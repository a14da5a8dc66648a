// A picture taken in the real painting scene is replayed in the real "My
// pictures" scene: the replay (strokes, a fill, a sticker) ends on the canvas file as it was when the
// picture was taken (the page painted further and started afresh since),
// the viewer shows the replay while it plays and the picture again after,
// and a tap skips to the end. A replay that cannot be kept is one log line
// and the capture goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/texture2d.h"
#include "engine/services/gallery_pictures.h"
#include "engine/services/gallery_service.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/painting/painting.h"
#include "game/painting/painting_picture_replay.h"
#include "game/scenes/pictures_scene.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/globals.h"
#include "game/shell/my_pictures_gallery.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "tests/game/painting/picture_replay_fixture.h"

namespace Marrowfen::Testing {
namespace {

using namespace MFN::Painting;
using FernHall::Games::Painting::PaintingCanvasController;
using MFN::Gallery::MyPicturesGallery;
namespace fs = std::filesystem;

class PictureReplayTest : public PictureReplayFixture {
 protected:
  static std::vector<uint8_t> Pixels(const Engine::RenderTexture& rt) {
    const auto* p = reinterpret_cast<const uint8_t*>(rt.PixelData());
    return {p, p + size_t(rt.Width()) * rt.Height() * 4};
  }
  // Mean colour of each of 8 x 8 blocks of a w x h region at (x0, y0) of
  // an image `stride` pixels wide, to compare pictures of different sizes.
  static std::vector<float> Blocks(const uint8_t* pixels, int stride, int channels, int x0, int y0, int w, int h) {
    std::vector<float> blocks(8 * 8 * 3, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = pixels + (size_t(y0 + y) * stride + size_t(x0 + x)) * channels;
        const size_t b = (size_t(y * 8 / h) * 8 + size_t(x * 8 / w)) * 3;
        for (int c = 0; c < 3; ++c) blocks[b + c] += p[c] / (float(w) * h / 64);
      }
    return blocks;
  }
  // The blocks of the square page as the viewer's picture shows it on screen now.
  static std::vector<float> OnScreen(const Engine::Image& picture) {
    const auto corners = picture.GetComponent<Engine::RectTransform>()->GetWorldCorners();
    const float side = std::min(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    const int x0 = int(std::lround((corners[0].x + corners[2].x - side) / 2));
    const int y0 = int(std::lround((corners[0].y + corners[2].y - side) / 2));
    const Engine::RenderTexture& screen = Engine::Screen::Image();
    return Blocks(reinterpret_cast<const uint8_t*>(screen.PixelData()), screen.Width(), 4, x0, y0, int(side),
                  int(side));
  }
};

TEST_F(PictureReplayTest, AReplayInTheGalleryEndsOnTheCanvasFileAsItWasWhenThePictureWasTaken) {
  PaintAndCapture();
  const auto album = Album();
  ASSERT_EQ(album.size(), 1u);
  PaintingCanvasController* canvas = m_logic->canvases().front().Get();
  std::string error;
  auto events = FernHall::Games::Painting::PaintingStrokeRecord::Parse(canvas->strokeRecord().Bytes(), error);
  ASSERT_TRUE(events);
  ASSERT_TRUE(std::any_of(events->begin(), events->end(), [](const auto& e) { return e.sticker == "duck"; }));
  Engine::ImageData atCapture;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(*canvas->PngPath()), atCapture, error)) << error;
  // The page goes on after the picture: another stroke, then a fresh page.
  Wait(1.5f);
  Tap("Tool-Marker");
  Stroke(ScreenCentre("Capture Frame Square") + Engine::Vector2{-40, 0}, ScreenCentre("Capture Frame Square"));
  m_logic->UE_FreshPage();
  Wait(0.5f);
  PaintingCanvasController::WaitForPendingSaves();

  MyPicturesGallery* gallery = OpenGallery();
  ASSERT_NE(gallery, nullptr);
  Tap("Tile0");
  Frames(2);
  ASSERT_EQ(gallery->viewing(), 0);
  ASSERT_TRUE(Find("ReplayPicture")->ActiveInHierarchy());
  Engine::LogCapture log;
  Tap("ReplayPicture");
  auto* replay = Engine::FindObjectOfType<PaintingPictureReplay>(true);
  ASSERT_TRUE(gallery->Replaying());
  for (int i = 0; i < 600 && replay->Canvases().empty(); ++i) Frames(1);
  ASSERT_EQ(replay->Canvases().size(), 1u);
  Frames(3);
  // A frame of strokes marks only the part of the viewer's texture they
  // touched changed, so the screen redraws only that part of the picture.
  const Engine::Texture2D& frame = *replay->FrameTexture();
  const uint64_t before = frame.ContentVersion();
  Frames(1);
  const Engine::RectInt changed = frame.ChangedSince(before);
  EXPECT_GT(changed.width * changed.height, 0);
  EXPECT_LT(int64_t(changed.width) * changed.height, int64_t(frame.Width()) * frame.Height() / 4);
  // Part-way: the viewer shows the replay, not the picture, and its button has gone.
  ASSERT_FALSE(replay->Finished());
  auto* viewerPicture = Engine::FindObjectOfType<MyPicturesGallery>(true)->m_viewerPicture.Get();
  EXPECT_EQ(viewerPicture->GetSprite(), replay->Frame());
  EXPECT_FALSE(Find("ReplayPicture")->ActiveInHierarchy());
  const auto partWay = OnScreen(*viewerPicture);

  for (int i = 0; i < 3000 && !replay->Finished(); ++i) Frames(1);
  ASSERT_TRUE(replay->Finished());
  const Engine::RenderTexture& replayed = *replay->Canvases().front()->renderTexture();
  ASSERT_EQ(replayed.Width(), atCapture.width);
  ASSERT_EQ(replayed.Height(), atCapture.height);
  EXPECT_TRUE(Pixels(replayed) == atCapture.pixels) << "the replay does not end on the canvas file";
  // On screen, the end of the replay is the picture that was taken (the
  // page, the right way up), and part-way it was not.
  Engine::ImageData picture;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(album[0]), picture, error)) << error;
  const auto shown = OnScreen(*viewerPicture);
  const auto taken =
      Blocks(picture.pixels.data(), picture.width, picture.channels, 0, 0, picture.width, picture.height);
  float partWayOff = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_NEAR(shown[i], taken[i], 24) << "block " << i / 3;
    partWayOff = std::max(partWayOff, std::abs(partWay[i] - taken[i]));
  }
  EXPECT_GT(partWayOff, 40) << "part-way, the screen showed the finished picture already";

  Wait(PaintingPictureReplay::c_endSeconds + 0.1f);  // the end stays a moment; then the picture again
  EXPECT_FALSE(gallery->Replaying());
  EXPECT_NE(viewerPicture->GetSprite(), nullptr);
  EXPECT_NE(viewerPicture->GetSprite(), replay->Frame());
  EXPECT_TRUE(Find("ReplayPicture")->ActiveInHierarchy());
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 0);

  // Again, and a tap on the viewer skips to the end.
  Tap("ReplayPicture");
  for (int i = 0; i < 600 && replay->Canvases().empty(); ++i) Frames(1);
  ASSERT_FALSE(replay->Finished());
  TapAt(ScreenCentre("Viewer"));
  EXPECT_TRUE(replay->Finished());
  EXPECT_TRUE(Pixels(*replay->Canvases().front()->renderTexture()) == atCapture.pixels);
}

// A frame draws again only what the strokes touched, yet every frame the
// viewer's texture holds what the replay's camera draws of the whole page,
// byte for byte: all the way through, and after a skip to the end.
TEST_F(PictureReplayTest, EveryFrameHoldsTheWholePageAsTheCameraDrawsIt) {
  PaintAndCapture();
  MyPicturesGallery* gallery = OpenGallery();
  ASSERT_NE(gallery, nullptr);
  Tap("Tile0");
  Frames(2);
  Tap("ReplayPicture");
  auto* replay = Engine::FindObjectOfType<PaintingPictureReplay>(true);
  for (int i = 0; i < 600 && replay->Canvases().empty(); ++i) Frames(1);
  ASSERT_FALSE(replay->Canvases().empty());
  Engine::GameObject* eye = Find("Replay Camera");
  ASSERT_NE(eye, nullptr);
  auto* camera = eye->GetComponent<Engine::Camera>();
  const Engine::Texture2D& frame = *replay->FrameTexture();
  Engine::RenderTexture whole(frame.Width(), frame.Height());
  ASSERT_TRUE(whole.Create());
  auto matchesWhole = [&] {
    Engine::RenderTexture* target = camera->TargetTexture();
    camera->SetTargetTexture(&whole);
    camera->Render();
    camera->SetTargetTexture(target);
    return std::equal(frame.PixelData(), frame.PixelData() + size_t(frame.Width()) * frame.Height(), whole.PixelData());
  };
  int frames = 0, partial = 0;
  bool skipped = false;
  while (!replay->Finished() && frames < 3000) {
    const uint64_t before = frame.ContentVersion();
    Frames(1);
    ++frames;
    const Engine::RectInt changed = frame.ChangedSince(before);
    partial += changed.width * changed.height < frame.Width() * frame.Height();
    ASSERT_TRUE(matchesWhole()) << "frame " << frames << " of the replay";
    if (!skipped && replay->Progress() > 0.5f) {  // from half-way to the end at once
      TapAt(ScreenCentre("Viewer"));
      ASSERT_TRUE(replay->Finished());
      ASSERT_TRUE(matchesWhole()) << "after the skip to the end";
      skipped = true;
    }
  }
  EXPECT_TRUE(skipped) << "the replay ended before it was skipped";
  EXPECT_GT(partial, frames / 2) << "the frames were not drawn in part";
}

TEST_F(PictureReplayTest, AReplayThatCannotBeKeptIsOneLogLineAndThePictureIsSaved) {
  // A file where the replays' folder should be.
  ASSERT_TRUE(Engine::Files::WriteAtomic(DataDir() + "/Replays", std::string_view("in the way")));
  Engine::LogCapture log;
  PaintAndCapture();
  EXPECT_EQ(log.Count("[PaintingStateCapture] Saved image to gallery Successfully!"), 1);
  EXPECT_EQ(log.CountContaining("[PaintingReplayLink] The replay of a picture cannot be kept"), 1);
  ASSERT_EQ(Album().size(), 1u);
  MyPicturesGallery* gallery = OpenGallery();
  Tap("Tile0");
  Frames(2);
  EXPECT_EQ(gallery->viewing(), 0);
  EXPECT_FALSE(Find("ReplayPicture")->ActiveInHierarchy());
}

// The bounds of the pixels that differ: rows and columns at either edge
// count, and an unchanged frame copies nothing.
TEST(PictureReplayChangedPixels, BoundTheDifferingPixelsExactly) {
  struct Case {
    std::vector<Engine::Vector2Int> changed;
    Engine::RectInt bounds;
  };
  const Case cases[] = {
      {{}, {0, 0, 0, 0}},
      {{{0, 0}}, {0, 0, 1, 1}},
      {{{6, 4}}, {6, 4, 1, 1}},
      {{{1, 3}, {5, 1}}, {1, 1, 5, 3}},
      {{{0, 2}, {6, 2}}, {0, 2, 7, 1}},
  };
  for (const Case& c : cases) {
    Engine::Texture2D drawn(7, 5), shown(7, 5);
    drawn.Fill({10, 20, 30, 255});
    shown.Fill({10, 20, 30, 255});
    for (Engine::Vector2Int p : c.changed) drawn.SetPixel(p.x, p.y, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(PaintingPictureReplay::ChangedPixels(drawn, shown, {0, 0, 7, 5}), c.bounds)
        << c.changed.size() << " changed";
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
