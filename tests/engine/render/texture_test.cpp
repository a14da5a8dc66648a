#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace Engine;

// Each pixel's colour tells its position, so a swapped axis or shifted row shows up in a
// comparison: (3, 2) gives red 60, green 40, alpha 252. Keep both sides at 13 or below, since 13 *
// 20 = 260 wraps to 4 in a byte.
std::unique_ptr<Texture2D> Gradient(int w, int h) {
  auto t = std::make_unique<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color32(uint8_t(x * 20), uint8_t(y * 20), 77, uint8_t(255 - x)));
  return t;
}

TEST(Texture2D, PngRoundTripKeepsPixelsAndJpegKeepsSize) {
  auto gradient = Gradient(9, 5);
  Texture2D& src = *gradient;
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(src.EncodeToPNG()));
  EXPECT_EQ(back.Width(), 9);
  EXPECT_EQ(back.Height(), 5);
  EXPECT_EQ(back.Format(), TextureFormat::RGBA32);
  EXPECT_EQ(back.GetPixels32(), src.GetPixels32());

  Texture2D rgb(6, 4, TextureFormat::RGB24);
  rgb.SetPixel(2, 3, Color(1, 0, 0, 0.2f));  // RGB24 keeps alpha at 255
  EXPECT_EQ(rgb.GetPixel32(2, 3), Color32(255, 0, 0, 255));
  // The same texture held RGBA32 pixels of another size until now, so this also shows that a load
  // replaces both size and format with those of the file.
  ASSERT_TRUE(back.LoadImage(rgb.EncodeToPNG()));
  EXPECT_EQ(back.Format(), TextureFormat::RGB24);
  EXPECT_EQ(back.GetPixels32(), rgb.GetPixels32());

  // JPEG is lossy, so a flat colour is compared at one pixel within 3 levels instead of byte for
  // byte.
  Texture2D icon(440, 330);
  icon.Fill(Color32(200, 100, 50, 255));
  ASSERT_TRUE(back.LoadImage(icon.EncodeToJPG(100)));
  EXPECT_EQ(back.Width(), 440);
  EXPECT_EQ(back.Height(), 330);
  Color32 p = back.GetPixel32(100, 100);
  EXPECT_NEAR(p.r, 200, 3);
  EXPECT_NEAR(p.g, 100, 3);
  EXPECT_NEAR(p.b, 50, 3);
}

TEST(Texture2D, BadFilesLeaveTheTextureUnchangedAndLogOneLine) {
  auto gradient = Gradient(4, 4);
  Texture2D& src = *gradient;
  auto png = src.EncodeToPNG();
  auto jpg = src.EncodeToJPG();
  // Empty input, bytes of no image format, a PNG cut inside its header chunk (8 signature bytes
  // plus 25 for the chunk make 33, and 30 are kept) and a JPEG cut halfway.
  std::vector<std::vector<uint8_t>> bad = {{},
                                           {1, 2, 3},
                                           std::vector<uint8_t>(png.begin(), png.begin() + 30),
                                           std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2)};
  for (auto& bytes : bad) {
    LogCapture log;
    // A fresh copy of the reference image for each input, so damage from one failed load can't
    // carry over to the next.
    auto t = Gradient(4, 4);
    EXPECT_FALSE(t->LoadImage(bytes));
    EXPECT_EQ(t->GetPixels32(), src.GetPixels32());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining("[Texture2D] LoadImage: "), 1);
  }
}

TEST(Texture2D, ReadPixelsCopiesFromTheActiveTargetAtAnOffset) {
  RenderTexture rt(8, 8);
  rt.Create();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) rt.Row(y)[x] = Color32(uint8_t(x), uint8_t(y), 0, 255);
  RenderTexture* previous = RenderTexture::Active();
  RenderTexture::SetActive(&rt);
  Texture2D t(4, 4);
  // Only source columns 5 to 7 and rows 6 to 7 exist, so 3 x 2 pixels land at columns 1 to 3, rows
  // 0 to 1. Destination (3, 1) therefore comes from source (7, 7).
  t.ReadPixels(Rect(5, 6, 4, 4), 1, 0);  // overhangs the source at the top and right
  RenderTexture::SetActive(previous);
  EXPECT_EQ(t.GetPixel32(1, 0), Color32(5, 6, 0, 255));
  EXPECT_EQ(t.GetPixel32(3, 1), Color32(7, 7, 0, 255));
  EXPECT_EQ(t.GetPixel32(0, 0), Color32(0, 0, 0, 0));  // left of the destination offset
  EXPECT_EQ(t.GetPixel32(3, 3), Color32(0, 0, 0, 0));  // beyond the source
}

TEST(Graphics, BlitScalesToFitWithoutBleedingTransparentColour) {
  // A 2x1 source: opaque red and fully transparent green. Scaled up, the
  // in-between pixels fade red's alpha but never turn greenish.
  Texture2D src(2, 1);
  src.SetPixel(0, 0, Color::red());
  src.SetPixel(1, 0, Color(0, 1, 0, 0));
  RenderTexture dst(8, 2);
  Graphics::Blit(&src, &dst);
  // The target was never created by hand: Blit has to do it.
  ASSERT_TRUE(dst.IsCreated());
  for (int x = 0; x < 8; ++x) {
    Color32 p = dst.Row(1)[x];
    // Green is checked only where something is visible; the colour under zero alpha doesn't
    // matter.
    if (p.a > 0) {
      EXPECT_EQ(p.g, 0) << x;
    }
  }
  EXPECT_EQ(dst.Row(0)[0], Color32(255, 0, 0, 255));
  EXPECT_EQ(dst.Row(0)[7].a, 0);
  // Pixel 4 has its centre at 4.5 / 4 - 0.5 = 0.625 of the way from the red texel to the clear
  // one, so filtering leaves it partly covered, where nearest sampling would give zero alpha.
  EXPECT_GT(dst.Row(0)[4].a, 0);
  EXPECT_LT(dst.Row(0)[4].a, 255);

  // Same size: an exact copy.
  auto g = Gradient(8, 2);
  Graphics::Blit(g.get(), &dst);
  EXPECT_EQ(std::vector<Color32>(dst.PixelData(), dst.PixelData() + 16), g->GetPixels32());
}

// What changed since a version is a bound of the changes after it: many
// small changes along a path (more than are remembered apart) still read
// as their bounds, not as the whole texture, and a version from before the
// texture's first change reads as all of it.
TEST(Texture, ChangedSinceBoundsTheChangesAfterAVersion) {
  RenderTexture t(100, 80);
  ASSERT_TRUE(t.Create());
  const uint64_t beforeAll = t.ContentVersion() - 1;
  t.MarkChanged(RectInt(90, 70, 5, 5));  // far from the stroke
  const uint64_t beforeStroke = t.ContentVersion();
  for (int i = 0; i < 40; ++i) t.MarkChanged(RectInt(10 + i, 20 + i / 2, 3, 3));
  const uint64_t midStroke = t.ContentVersion();
  for (int i = 0; i < 5; ++i) t.MarkChanged(RectInt(60 + i, 5, 2, 2));
  struct Case {
    const char* name;
    uint64_t version;
    RectInt changed;
  } cases[] = {
      {"now", t.ContentVersion(), {}},
      {"the last five", midStroke, {60, 5, 6, 2}},
      {"the stroke and after", beforeStroke, {10, 5, 56, 37}},
      {"before the texture had pixels", beforeAll, {0, 0, 100, 80}},
  };
  for (const Case& c : cases) EXPECT_EQ(t.ChangedSince(c.version), c.changed) << c.name;
  const RectInt all = t.ChangedSince(beforeStroke - 1);
  EXPECT_TRUE(all.x <= 10 && all.y <= 5 && all.xMax() >= 95 && all.yMax() >= 75) << "a change is lost";
}

TEST(RenderTexture, DiscardReleaseAndTemporaries) {
  RenderTexture rt(3, 2);
  EXPECT_FALSE(rt.IsCreated());
  EXPECT_EQ(rt.GetFilterMode(), FilterMode::Point);
  rt.Create();
  rt.Row(1)[2] = Color32(1, 2, 3, 4);
  rt.DiscardContents();
  EXPECT_EQ(rt.Row(1)[2], Color32(0, 0, 0, 0));
  rt.Release();
  EXPECT_FALSE(rt.IsCreated());
  RenderTexture* a = RenderTexture::GetTemporary(5, 5, 24);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture* b = RenderTexture::GetTemporary(5, 5, 24);
  EXPECT_EQ(a, b);                                      // reused
  EXPECT_NE(RenderTexture::GetTemporary(5, 5, 24), b);  // b is still in use
}

// Large storage a freed texture gives back is taken by the next one of its
// size, which starts out wholly transparent, never with the old pixels; a
// far smaller texture does not take it.
TEST(RenderTexture, LargeStorageIsReusedAndStartsTransparent) {
  constexpr int kW = 1024, kH = 768;
  const Color32* storage = nullptr;
  {
    RenderTexture first(kW, kH);
    first.Create();
    std::fill(first.PixelData(), first.PixelData() + kW * kH, Color32(200, 10, 10, 255));
    storage = first.PixelData();
  }
  RenderTexture small(kW / 2, kH / 2);
  small.Create();
  EXPECT_NE(small.PixelData(), storage);
  RenderTexture second(kW, kH);
  second.Create();
  EXPECT_EQ(second.PixelData(), storage);
  const Color32* p = second.PixelData();
  EXPECT_TRUE(std::all_of(p, p + kW * kH, [](Color32 c) { return c == Color32(0, 0, 0, 0); }));
}

// Two shaders that declare some properties and draw nothing: one with a
// tiled texture and a clipping mask, one with only the float they share.
class PropertiesShader final : public Shader {
 public:
  PropertiesShader(const char* name, bool tiled) : Shader(name) {
    AddTexture("_MainTex", "white");
    if (tiled) AddTexture("_ClippingMask", "white");
    if (tiled) AddTexture("_TileTex", "white");
    AddFloat("_OriginX", 0);
  }
  void Shade(const ShaderBindings&, const ShadeSpan&) const override {}
};
Shader* Tiled() {
  // The static local registers the shader on the first call only; later calls return the same
  // pointer.
  static Shader* shader = Shader::Register(std::make_unique<PropertiesShader>("Test/Tiled", true));
  return shader;
}
Shader* Plain() {
  static Shader* shader = Shader::Register(std::make_unique<PropertiesShader>("Test/Plain", false));
  return shader;
}

TEST(Material, CopiesValuesWithANewIdentityAndKnowsItsProperties) {
  Material m(Tiled());
  Texture2D t(2, 2);
  m.SetTexture("_TileTex", &t);
  m.SetTextureScale("_TileTex", {3, 4});
  m.SetFloat("_OriginX", 0.25f);
  m.EnableKeyword("SOFT");
  // Values may be set under names the shader doesn't declare. They are stored and copied, yet
  // HasProperty still answers false for them.
  m.SetFloat("_NotDeclared", 2);
  Material copy(m);
  EXPECT_NE(copy.InstanceId(), m.InstanceId());
  EXPECT_EQ(copy.GetTexture("_TileTex"), &t);
  EXPECT_EQ(copy.GetTextureScale("_TileTex"), Vector2(3, 4));
  EXPECT_EQ(copy.GetFloat("_OriginX"), 0.25f);
  EXPECT_TRUE(copy.IsKeywordEnabled("SOFT"));
  EXPECT_EQ(copy.GetFloat("_NotDeclared"), 2);
  EXPECT_TRUE(copy.HasProperty("_ClippingMask"));
  EXPECT_FALSE(copy.HasProperty("_NotDeclared"));
  EXPECT_FALSE(Material(Plain()).HasProperty("_TileTex"));
  m.SetFloat("_OriginX", 0.5f);  // the copy is independent
  EXPECT_EQ(copy.GetFloat("_OriginX"), 0.25f);
  EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
  // Changing the shader keeps values of properties both shaders declare.
  copy.SetShader(Plain());
  EXPECT_EQ(copy.GetFloat("_OriginX"), 0.25f);
}

}  // namespace
