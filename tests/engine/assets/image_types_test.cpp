/*
 * Loads image assets by key through AssetLoader and checks what arrives as a Texture2D or a
 * Sprite. Each test starts a load, runs frames until its handles report done, checks the status,
 * and only then reads the result. The handle is released last, and the sprite test uses that
 * release to check ownership.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "tests/engine/assets/asset_fixture.h"

using namespace Engine;
using Marrowfen::Testing::AssetTest;

using ImageAssetTest = AssetTest;

TEST_F(ImageAssetTest, TextureKeepsItsPixelsBottomRowFirstAndItsFormat) {
  auto quad = AssetLoader::LoadAssetAsync<Texture2D>("Images/Quad");
  auto strip = AssetLoader::LoadAssetAsync<Texture2D>("Images/Strip");
  ASSERT_TRUE(FramesUntil([&] { return quad.IsDone() && strip.IsDone(); }));
  ASSERT_EQ(quad.Status(), AsyncOperationStatus::Succeeded) << quad.OperationException();
  auto t = quad.Result();
  EXPECT_EQ(t->Width(), 2);
  EXPECT_EQ(t->Height(), 2);
  EXPECT_EQ(t->Format(), TextureFormat::RGBA32);
  EXPECT_EQ(t->Name(), "quad");
  struct Px {
    int x, y;
    uint8_t r, g, b, a;
  };
  // The file's top row (red, green) is row 1 here.
  for (const Px& p : {Px{0, 0, 0, 0, 255, 255}, Px{1, 0, 255, 255, 255, 128}, Px{0, 1, 255, 0, 0, 255},
                      Px{1, 1, 0, 255, 0, 255}}) {
    Color32 c = t->GetPixel32(p.x, p.y);
    // Widened to int so that a mismatch prints numbers; uint8_t values would print as characters.
    EXPECT_EQ((std::array<int, 4>{c.r, c.g, c.b, c.a}), (std::array<int, 4>{p.r, p.g, p.b, p.a})) << p.x << "," << p.y;
  }
  auto s = strip.Result();
  EXPECT_EQ(s->Format(), TextureFormat::RGB24);
  // RGB24 stores no alpha, so the pixel has to read back as opaque, 255.
  Color32 last = s->GetPixel32(2, 0);
  EXPECT_EQ((std::array<int, 4>{last.r, last.g, last.b, last.a}), (std::array<int, 4>{70, 80, 90, 255}));
  quad.Release();
  strip.Release();
}

TEST_F(ImageAssetTest, SpriteCoversTheWholeImageAndGoesWithItsHandle) {
  auto h = AssetLoader::LoadAssetAsync<Sprite>("Images/QuadSprite");
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  ASSERT_EQ(h.Status(), AsyncOperationStatus::Succeeded) << h.OperationException();
  // Only a weak and a raw pointer are kept, so the handle's release can drop the last owner. A
  // shared_ptr held here would keep the sprite alive and fail the final check.
  std::weak_ptr<Sprite> weak = h.Result();
  Sprite* sprite = h.Result().get();
  ASSERT_NE(sprite->GetTexture(), nullptr);
  EXPECT_EQ(sprite->GetRect().width, 2);
  EXPECT_EQ(sprite->GetRect().height, 2);
  // The pivot is in pixels: 1,1 is the centre of the 2x2 rect.
  EXPECT_EQ(sprite->Pivot().x, 1);
  EXPECT_EQ(sprite->Pivot().y, 1);
  EXPECT_EQ(sprite->PixelsPerUnit(), 100);
  EXPECT_EQ(sprite->GetTexture()->GetWrapMode(), TextureWrapMode::Clamp);
  EXPECT_EQ(sprite->Name(), "quad");
  h.Release();
  EXPECT_TRUE(weak.expired());
}

TEST_F(ImageAssetTest, BrokenImageFailsWithOneLine) {
  LogCapture log;
  auto h = AssetLoader::LoadAssetAsync<Texture2D>("Images/Truncated");
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed);
  // rfind with position 0 matches only at the start, so the decoder's own reason after the colon
  // may vary.
  EXPECT_EQ(h.OperationException().rfind("Cannot decode 'images/truncated.png' of 'Images/Truncated': ", 0), 0u)
      << h.OperationException();
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "[AssetLoader] " + h.OperationException());
  h.Release();
}
