// Brush materials and textures by catalog address: a good material with its
// texture, and one error line per bad file with the brush still loading.
#include <gtest/gtest.h>

#include "engine/assets/asset_loader.h"
#include "tests/painting/brush_material/swatch_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;

// Materials and textures are looked up by address through a fixture catalog. The asset loader and
// the brush asset resolver both keep static state, so SetUp empties them before loading the
// catalog; an object left by an earlier test could otherwise answer a lookup.
class AssetResolverTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::AssetLoader::Reset();
    PaintingBrushAssetResolver::Clear();
    // A fatal failure in SetUp makes the test body be skipped, so no test runs against an empty
    // catalog.
    ASSERT_TRUE(Engine::AssetLoader::LoadCatalog(CheckoutPath("tests/fixtures/brush_material/catalog.json")));
  }
  void TearDown() override {
    Engine::AssetLoader::Reset();
    // Undoes the Install of the bad-material test, so later brush loads do not go through this
    // resolver.
    PaintingBrushLoader::SetReferenceResolver(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(AssetResolverTest, GoodMaterialGetsItsShaderValuesAndTextureOnce) {
  Engine::Material* m = PaintingBrushAssetResolver::FindMaterial("Good/Material");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetShader(), Engine::Shader::Find("Brush/Stamp"));
  EXPECT_EQ(m->GetMainColor(), Engine::Color(1, 0.5f, 0, 1));
  Engine::Texture* t = m->MainTexture();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 64);
  EXPECT_EQ(t->GetWrapMode(), Engine::TextureWrapMode::Clamp);
  EXPECT_EQ(PaintingBrushAssetResolver::FindMaterial("Good/Material"), m) << "one object per address";
  // The texture's own address leads to the very object the material holds, not to a second copy.
  EXPECT_EQ(PaintingBrushAssetResolver::FindTexture("Good/Texture"), t);
}

TEST_F(AssetResolverTest, BadMaterialsAreReportedOnceAndLeaveTheReferenceEmpty) {
  struct Case {
    const char* address;
    const char* problem;
  };
  const Case cases[] = {
      {"Bad/unknown_shader", "unknown shader Brush/NoSuchShader"},
      {"Bad/truncated", "broken JSON"},
      {"Bad/missing_texture", "texture _MainTex (Missing/Texture) did not load"},
      {"Bad/wrong_type", "float _OriginX is not a number"},
      {"Bad/unknown_field", "unknown or malformed field \"Colour\""},
      {"Bad/missing_file", "cannot read"},
      {"Nowhere/At/All", "no Material under this address in the catalog"},
  };
  // Installing comes before the loads, because references are resolved while a brush is being
  // loaded.
  PaintingBrushAssetResolver::Install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    Engine::LogCapture log;
    const std::string text = std::string(R"({ "Filters": [ { "Id": "m", "Type": "PaintingFilterSetMaterial",
        "DefaultMaterial": ")") + c.address + R"(", "NextFilter": null } ], "StartFilter": "m" })";
    auto brush = PaintingBrushLoader::LoadText(text, "bad_material.json");
    ASSERT_TRUE(brush) << "the brush itself is fine";
    auto* node = dynamic_cast<Filters::MaterialFilter::PaintingFilterSetMaterial*>(brush->StartFilter.Get());
    ASSERT_NE(node, nullptr);
    // A material is refused as a whole: even when only its texture fails to load, the reference
    // stays empty.
    EXPECT_EQ(node->DefaultMaterial.Get(), nullptr);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(std::string("[PaintingBrushAssetResolver] ") + c.address + ": ")) << c.problem;
    EXPECT_TRUE(log.Contains(c.problem));
    // Asking again for the failed address still gives null but adds no second line, so a failure
    // is remembered and not reported anew.
    EXPECT_EQ(PaintingBrushAssetResolver::FindMaterial(c.address), nullptr);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 1) << "reported once";
  }
  Engine::LogCapture log;
  // Here the texture is asked for directly, with no brush or material in between, and the error
  // names the texture's own address.
  EXPECT_EQ(PaintingBrushAssetResolver::FindTexture("Bad/not_an_image"), nullptr);
  EXPECT_TRUE(log.Contains("[PaintingBrushAssetResolver] Bad/not_an_image: "));
}

}  // namespace
}  // namespace Marrowfen::Testing
