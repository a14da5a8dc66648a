/*
 * Tests the outline and grey-scale effects from material set-up down to drawn pixels. The fixture
 * builds a scene with a camera, a canvas and a small test texture, and MakeImage puts an
 * OutlineImage on top of it. Some tests only inspect materials and keywords, while the drawing
 * test installs the renderer, advances frames and reads the screen back. A recurring rule is that
 * components work on their own material copies, so the shared ones found by name must stay
 * unchanged.
 */
#include <cstdlib>

#include "engine/image/png_codec.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/support/test_support.h"
#include "utilities/outline_image.h"
#include "utilities/outline_materials.h"

using namespace Engine;

namespace {
// A 40 x 40 texture, transparent but for an opaque red 20 x 20 square in its middle,
// shown 5x as a 200 x 200 image on an overlay canvas over black.
class OutlineTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the screen, scene and objects below are built on it.
    EngineTest::SetUp();
    Screen::SetResolution(300, 300);
    SceneManager::RegisterScene("Outline", [](Scene&) {});
    SceneManager::LoadSceneImmediate("Outline");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    texture = std::make_shared<Texture2D>(40, 40);
    texture->Fill(Color32(0, 0, 0, 0));
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) texture->Row(y)[x] = Color32(255, 0, 0, 255);
    // Point filtering keeps texel edges hard at 5x, so the sampled pixels can be compared with
    // exact colours.
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    sprite = Sprite::Create(texture, Rect(0, 0, 40, 40), {0.5f, 0.5f}, 100);
  }
  // An image with OutlineImage, created inactive so the component's creation comes after its image.
  OutlineImage* MakeImage(const char* name) {
    GameObject* go = GameObject::CreateInactive(name, canvas->GetTransform());
    RectTransform* rt = EnsureRectTransform(go);
    // With anchors and pivot at zero, the anchored position is the image's lower left corner. The
    // image covers 50 to 250 on both axes, and the red square, texels 10 to 29, covers 100 to 200.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({50, 50});
    rt->SetSizeDelta({200, 200});
    go->AddComponent<Image>()->SetSprite(sprite.get());
    auto* outline = go->AddComponent<OutlineImage>();
    // Activation comes last so that the component finds the image and its sprite already in place.
    go->SetActive(true);
    return outline;
  }
  // Reads the last drawn picture, so a frame has to run after a change before its effect shows
  // here.
  Color32 At(int x, int y) { return Screen::Image().Row(y)[x]; }
  // Written only for looking at: set MARROWFEN_RENDER_DUMP to a folder.
  void Save(const char* file) {
    const char* dir = std::getenv("MARROWFEN_RENDER_DUMP");
    // An unset variable and an empty one both mean that no picture is written.
    if (!dir || !*dir) return;
    ImageData img{Screen::Width(), Screen::Height(), 4, {}};
    auto* px = reinterpret_cast<const uint8_t*>(Screen::Image().PixelData());
    img.pixels.assign(px, px + size_t(img.width) * img.height * 4);
    Files::WriteAtomic(std::string(dir) + "/" + file, PngCodec::Encode(img));
  }
  Canvas* canvas = nullptr;
  std::shared_ptr<Texture2D> texture;
  // The fixture owns the sprite, and images and renderers are handed a plain pointer to it.
  std::unique_ptr<Sprite> sprite;
};
}  // namespace

TEST_F(OutlineTest, TheMaterialsUnderstandTheirKeywordsAndThickness) {
  for (const char* name : {"OutlineSpriteMaterial", "SoftMaskGreyScaleMaterial"}) {
    Material* m = OutlineMaterials::Find(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->Name(), name);
    EXPECT_TRUE(m->HasProperty("_OutlineThickness"));
    const auto& keywords = m->GetShader()->Keywords();
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), "OUTLINE_ON"), keywords.end());
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), "DESATURATION_ON"), keywords.end());
  }
  // An unknown name gives null, not a fallback material.
  EXPECT_EQ(OutlineMaterials::Find("Nothing"), nullptr);
}

TEST_F(OutlineTest, EachImageSwitchesItsOwnCopy) {
  OutlineImage* a = MakeImage("A");
  OutlineImage* b = MakeImage("B");
  Material* ma = a->GetImage()->GetMaterial();
  Material* mb = b->GetImage()->GetMaterial();
  ASSERT_TRUE(ma && mb);
  EXPECT_NE(ma, mb);
  a->SetOutline(true);
  EXPECT_TRUE(ma->IsKeywordEnabled("OUTLINE_ON"));
  EXPECT_FALSE(mb->IsKeywordEnabled("OUTLINE_ON"));
  // The switch must reach neither the other image's copy nor the shared material, or outlining one
  // image would outline others.
  EXPECT_FALSE(OutlineMaterials::Find("OutlineSpriteMaterial")->IsKeywordEnabled("OUTLINE_ON"));
  a->SetOutline(false);
  EXPECT_FALSE(ma->IsKeywordEnabled("OUTLINE_ON"));
  EXPECT_FLOAT_EQ(ma->GetFloat("_OutlineThickness"), 6);
}

TEST_F(OutlineTest, MaskingSwapsToACopyOfTheMaskMaterialWithTheCurrentSettings) {
  OutlineImage* a = MakeImage("A");
  // Set to something other than the default 6, so the check after masking shows that the current
  // value was carried over.
  a->m_outlineThinkness = 3;
  a->SetOutline(true);
  a->SetDesaturate(true);
  Material* before = a->GetImage()->GetMaterial();
  a->EnableMasking();
  Material* m = a->GetImage()->GetMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, before);
  // Sharing the shader while being a different object is what identifies a copy of the mask
  // material.
  EXPECT_EQ(m->GetShader(), OutlineMaterials::Find("SoftMaskGreyScaleMaterial")->GetShader());
  EXPECT_NE(m, OutlineMaterials::Find("SoftMaskGreyScaleMaterial"));
  EXPECT_TRUE(m->IsKeywordEnabled("OUTLINE_ON"));
  EXPECT_TRUE(m->IsKeywordEnabled("DESATURATION_ON"));
  EXPECT_FLOAT_EQ(m->GetFloat("_OutlineThickness"), 3);
}

// The square's own pixels, a ring just outside it, and the far background.
TEST_F(OutlineTest, OutlineAndGreyScaleAreDrawn) {
  // Needed before the frames below, since this test reads drawn pixels.
  RenderSystem::Install();
  OutlineImage* a = MakeImage("A");
  a->m_outlineThinkness = 2;  // texels: 10 screen pixels at 5x
  Frames(1);
  EXPECT_EQ(At(150, 150), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(97, 150), Color32(0, 0, 0, 255));  // no outline yet

  a->SetOutline(true);
  Frames(1);
  Save("outline_on.png");
  // The square is opaque, so the outline lying beneath it does not show.
  EXPECT_EQ(At(150, 150), Color32(255, 0, 0, 255));
  // Three screen pixels are 0.6 texel, well within the thickness of 2 texels.
  EXPECT_EQ(At(97, 150), Color32(255, 255, 255, 255));  // 3 pixels outside the square's left edge
  EXPECT_EQ(At(150, 203), Color32(255, 255, 255, 255));
  // Twenty screen pixels are 4 texels, twice the thickness.
  EXPECT_EQ(At(80, 150), Color32(0, 0, 0, 255));  // 20 pixels out: beyond the thickness

  a->SetDesaturate(true);
  Frames(1);
  Save("outline_grey.png");
  Color32 grey = At(150, 150);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  // Full red gives 0.299 * 255 = 76.2, and the tolerance allows for rounding.
  EXPECT_NEAR(grey.r, 76, 2);  // red's luma, 0.299
}

TEST_F(OutlineTest, OutlineSpriteGivesTheRendererItsOwnOutlineMaterial) {
  GameObject* go = GameObject::CreateInactive("Sprite");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite.get());
  // Added after the renderer and while the object is inactive, so the renderer and its sprite are
  // there when the component is created.
  auto* outline = go->AddComponent<OutlineSprite>();
  go->SetActive(true);
  Material* m = r->GetMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, OutlineMaterials::Find("OutlineSpriteMaterial"));
  EXPECT_EQ(m->GetShader(), OutlineMaterials::Find("OutlineSpriteMaterial")->GetShader());
  outline->SetDesaturate(true);
  EXPECT_TRUE(m->IsKeywordEnabled("DESATURATION_ON"));
  // As with images, the setting must stay on the renderer's copy.
  EXPECT_FALSE(OutlineMaterials::Find("OutlineSpriteMaterial")->IsKeywordEnabled("DESATURATION_ON"));
  EXPECT_EQ(outline->GetSprite(), sprite.get());
}
