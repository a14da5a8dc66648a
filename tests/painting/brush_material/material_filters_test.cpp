// The material nodes and the swatch renderer on hand-made point lists: which
// material a point gets, what it binds, and what the renderer records.
#include <gtest/gtest.h>

#include "tests/painting/brush_material/swatch_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;
using namespace Tools::Filters;
using namespace Tools::Filters::MaterialFilter;
using FernHall::Games::Painting::Utils::PaintingMaterialCache;

// The context is built from the addresses of the canvas and config, so both are declared before
// it. Tests change those two between passes and push points straight into the context's lists,
// leaving out AddPoint and its line logic.
class MaterialFilterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The cache is static and outlives a test. Emptying it keeps materials made by an earlier test
    // from being found here.
    PaintingMaterialCache::Clear();
    config.brush = &brush;
  }
  // Returns a reference into the list node. Nodes are linked and not moved by later pushes, so a
  // test can hold several of these references while it goes on adding points.
  PaintingPoint& Push(PointList& list, PaintingPointStatus status, Engine::Vector2 at = {}) {
    PointNode* n = PaintingBrushContext::GetPointNode();
    n->Value().Status = status;
    n->Value().Position = at;
    n->Value().Size = {10, 10};
    n->Value().Scale = 1;
    // Decided by the list's address: only a push into this fixture's own base list marks the point
    // as a base point. A test that wants the flag on a point in the other list sets it by hand
    // afterwards.
    n->Value().IsBasePoint = &list == &context.BasePoints();
    list.AddLast(n);
    return n->Value();
  }
  // The sides differ so that a mix-up of width and height shows up in the texture ratios and in
  // the clip rectangle.
  SwatchCanvas canvas{100, 50};
  PaintingBrush brush;
  PaintingLineConfig config;
  PaintingBrushContext context{&canvas, &config};
  std::unique_ptr<Engine::Material> plain = NewMaterial("Brush/Stamp");
  std::unique_ptr<Engine::Material> regional = NewMaterial("Brush/StampRegion");
  std::unique_ptr<Engine::Texture2D> mask = MakeTexture(4, 4, [](int, int) { return Engine::Color32(255, 255, 255, 255); });
  std::unique_ptr<Engine::Texture2D> region = MakeTexture(4, 4, [](int x, int) { return Engine::Color32(x * 60, 0, 0, 255); });
};

// Runs both material nodes through one table. The point must get a copy of the chosen material,
// and the texture bound to it must match that choice.
TEST_F(MaterialFilterTest, SetMaterialChoosesByRegionsAndBindsTheMatchingPicture) {
  struct Case {
    bool ignoreRegions, paintRegions, hasRegion, hasMask;
    bool expectRegionMaterial;
    const char* bound;  // "region", "mask" or "none"
  };
  const Case cases[] = {
      {false, true, true, true, true, "region"},    // region painting on a region page
      {false, false, true, true, false, "mask"},    // regions off: default material gets the mask
      {false, true, false, true, false, "mask"},    // no region picture: default
      {false, false, false, false, false, "none"},  // neither: no texture, nothing bound
      {true, false, true, true, true, "region"},    // ignores paintRegions
      {true, false, false, true, false, "mask"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ignoreRegions << c.paintRegions << c.hasRegion << c.hasMask);
    // Each case starts with an empty cache, so the front of AddOrder at the end of the loop is the
    // entry this case added.
    PaintingMaterialCache::Clear();
    context.ResetBrushContext(0);
    config.paintRegions = c.paintRegions;
    canvas.region = c.hasRegion ? region.get() : nullptr;
    canvas.mask = c.hasMask ? mask.get() : nullptr;
    // One point of each kind that matters: already stamped, waiting to be stamped, and a base
    // point with no status yet. The last two must get the material, the first must not.
    PaintingPoint& stamped = Push(context.Points(), PaintingPointStatus::CopiedToCanvas);
    PaintingPoint& ready = Push(context.Points(), PaintingPointStatus::ReadyToApply);
    PaintingPoint& base = Push(context.BasePoints(), PaintingPointStatus::NotSet);
    // AddPoint is not used here, so the flag it would go with is set by hand.
    context.IsFirstPointInLine = true;

    // The material fields are filled through the concrete type before the node is moved into the
    // base pointer, so that one Apply call serves both kinds.
    std::unique_ptr<PaintingFilterWithNextNode> node;
    if (c.ignoreRegions) {
      auto n = std::make_unique<PaintingFilterSetMaterialIgnoreRegions>();
      n->DefaultMaterial.value = plain.get();
      n->RegionMaterial.value = regional.get();
      node = std::move(n);
    } else {
      auto n = std::make_unique<PaintingFilterSetMaterial>();
      n->DefaultMaterial.value = plain.get();
      n->RegionMaterial.value = regional.get();
      node = std::move(n);
    }
    node->Apply(context);

    Engine::Material* m = ready.Material.Get();
    ASSERT_NE(m, nullptr);
    // Same shader but neither of the two source materials: the point holds a copy, so binding a
    // texture for this line leaves the sources unchanged.
    EXPECT_EQ(m->GetShader(), (c.expectRegionMaterial ? regional : plain)->GetShader());
    EXPECT_NE(m, plain.get());
    EXPECT_NE(m, regional.get());
    EXPECT_EQ(base.Material.Get(), m) << "both lists by default";
    EXPECT_EQ(stamped.Material.Get(), nullptr) << "stamped points are left alone";
    // The label becomes a std::string so that the text is compared and not the addresses of two
    // literals.
    Engine::Texture* expected = std::string(c.bound) == "region" ? static_cast<Engine::Texture*>(region.get())
                                : std::string(c.bound) == "mask" ? mask.get()
                                                                 : nullptr;
    // The mask is bound under the same shader name as the region picture, so this one lookup
    // covers all three outcomes.
    EXPECT_EQ(m->GetTexture("_RegionTex"), expected);
    // The key is made from the source material and the bound texture, not from the copy. Two lines
    // with the same pair therefore arrive at the same key.
    const int32_t key = PaintingMaterialCache::Key(c.expectRegionMaterial ? regional.get() : plain.get(), expected);
    EXPECT_EQ(PaintingMaterialCache::AddOrder().front(), key);
  }
}

// The scale is how often the texture repeats across the canvas, divided by the brush scale: canvas
// size / texture size / scale on each axis. A larger scale gives fewer, larger tiles.
TEST_F(MaterialFilterTest, TextureRatioAndLineTextureBinding) {
  auto texture = MakeTexture(10, 5, [](int, int) { return Engine::Color32(255, 255, 255, 255); });
  auto tile = MakeTexture(20, 25, [](int, int) { return Engine::Color32(0, 0, 0, 255); });
  // A private copy, so the scales and textures set below do not reach the fixture's material.
  auto copy = std::make_unique<Engine::Material>(*regional);
  copy->SetMainTexture(texture.get());
  PaintingPoint& p = Push(context.Points(), PaintingPointStatus::ReadyToApply);
  PaintingPoint& bare = Push(context.Points(), PaintingPointStatus::ReadyToApply);  // no material: skipped
  p.Material = copy.get();
  (void)bare;

  // This node takes its two scales from its own fields and works on the main texture. The line
  // config node further down takes one scale for both axes from config.scale.
  PaintingFilterSyncTextureRatioWithCanvas canvasRatio;
  canvasRatio.HorizontalScale = 2;
  canvasRatio.VerticalScale = 0.5f;
  canvasRatio.Apply(context);
  EXPECT_EQ(copy->GetTextureScale("_MainTex"), Engine::Vector2(5, 20));  // 100/10/2, 50/5/0.5

  // The tile is put into the material first, because the ratio checked afterwards belongs to the
  // texture under that name.
  config.texture = tile.get();
  PaintingFilterBindTileTexToLineConfig().Apply(context);
  EXPECT_EQ(copy->GetTexture("_TileTex"), tile.get());
  config.scale = 2;
  PaintingFilterSyncTextureRatioWithLineConfig lineRatio;
  lineRatio.TextureNameInShader = TextureName::Tile;
  lineRatio.Apply(context);
  EXPECT_EQ(copy->GetTextureScale("_TileTex"), Engine::Vector2(2.5f, 1));  // 100/20/2, 50/25/2
  EXPECT_EQ(copy->GetTextureScale("_MainTex"), Engine::Vector2(5, 20)) << "only the named texture";

  // Replaces the 10 by 5 main texture set at the start with the line's texture, which until now
  // was bound only as the tile.
  PaintingFilterBindMainTexToLineConfig().Apply(context);
  EXPECT_EQ(copy->MainTexture(), tile.get());
}

// Five points with different statuses go through one pass. Exactly one may reach the canvas buffer
// and exactly one the screen buffer.
TEST_F(MaterialFilterTest, RendererStampsReadyPointsOnceAndPreviewsTemporaryOnes) {
  PaintingPoint& stamped = Push(context.Points(), PaintingPointStatus::CopiedToCanvas, {1, 1});
  PaintingPoint& ready = Push(context.Points(), PaintingPointStatus::ReadyToApply, {10, 20});
  PaintingPoint& notSet = Push(context.Points(), PaintingPointStatus::NotSet, {3, 3});
  PaintingPoint& temp = Push(context.Points(), PaintingPointStatus::Temporary, {-5, 0});
  PaintingPoint& baseInPoints = Push(context.Points(), PaintingPointStatus::ReadyToApply);
  // Push cleared this flag because the point went into the ordinary list. Setting it shows that
  // the renderer goes by the flag on the point and not only by the list it is in.
  baseInPoints.IsBasePoint = true;
  // Every point gets a material, so a point that is not drawn was skipped for its status or flag
  // and not for want of a material.
  for (PaintingPoint* p : {&stamped, &ready, &notSet, &temp, &baseInPoints}) p->Material = plain.get();
  // The offset is added to the position: {10, 20} + {2, -4} puts the stamp at {12, 16}, as checked
  // below.
  ready.Offset = {2, -4};
  ready.Rotation = 90;

  PaintingFilterRenderSwatchWithCB render;
  render.Apply(context);
  ASSERT_EQ(canvas.buffer->Count(), 1);
  const Engine::RenderCommand& draw = canvas.buffer->Commands()[0];
  EXPECT_EQ(draw.type, Engine::RenderCommandType::DrawMesh);
  EXPECT_EQ(draw.material.Get(), plain.get());
  EXPECT_EQ(draw.subMesh, 0);
  EXPECT_EQ(draw.pass, -1);
  const Engine::Vector3 at = draw.matrix.MultiplyPoint({0, 0, 0});
  EXPECT_NEAR(at.x, 12, 1e-4);
  EXPECT_NEAR(at.y, 16, 1e-4);
  EXPECT_NEAR(at.z, -1, 1e-4) << "brushOffset in front of the canvas";
  // One unit along the stamp's own x axis ends up one unit up the canvas. The length stays 1
  // although the point's size is 10, so the matrix does not carry the size.
  const Engine::Vector3 right = draw.matrix.MultiplyPoint({1, 0, 0});
  EXPECT_NEAR(right.y - at.y, 1, 1e-4) << "turned a quarter about z";
  EXPECT_EQ(ready.Status, PaintingPointStatus::CopiedToCanvas);
  EXPECT_EQ(baseInPoints.Status, PaintingPointStatus::ReadyToApply) << "base points are skipped";
  ASSERT_EQ(canvas.screen->Count(), 1);
  // A preview keeps its status, which is why the next pass draws it again, while the stamped point
  // has moved on to CopiedToCanvas.
  EXPECT_EQ(temp.Status, PaintingPointStatus::Temporary);
  EXPECT_NEAR(canvas.screen->Commands()[0].matrix.MultiplyPoint({0, 0, 0}).x, -5, 1e-4);

  // The next pass draws only the preview again.
  canvas.buffer->Clear();
  // Both buffers are emptied so that the counts below belong to the second pass alone.
  canvas.screen->Clear();
  render.Apply(context);
  EXPECT_EQ(canvas.buffer->Count(), 0);
  EXPECT_EQ(canvas.screen->Count(), 1);

  // Without a screen buffer a preview is drawn nowhere; final stamps still are.
  canvas.screen.reset();
  canvas.screen = nullptr;
  Push(context.Points(), PaintingPointStatus::ReadyToApply).Material = plain.get();
  render.Apply(context);
  // The buffer held nothing after the second pass, so this one command is the point just pushed.
  EXPECT_EQ(canvas.buffer->Count(), 1);
  EXPECT_EQ(temp.Status, PaintingPointStatus::Temporary);
}

// Several passes may run before the screen buffer is executed. Each pass must take back its own
// line's earlier previews and leave those of other lines in place.
TEST_F(MaterialFilterTest, ALinesLaterPassInAFrameReplacesItsPreviewsAndItsLastPassDrawsNone) {
  // Another line on the same canvas keeps its preview throughout.
  PaintingBrushContext other(&canvas, &config);
  // This point is given no position, so it appears as x = 0 in every list of previews below.
  PointNode* n = PaintingBrushContext::GetPointNode();
  n->Value().Status = PaintingPointStatus::Temporary;
  n->Value().Material = plain.get();
  other.Points().AddLast(n);
  PaintingPoint& temp = Push(context.Points(), PaintingPointStatus::Temporary, {7, 0});
  temp.Material = plain.get();

  PaintingFilterRenderSwatchWithCB render;
  // Reads the previews back as x positions in recording order, which tells apart the two lines and
  // the two passes of one line.
  auto previewsAt = [&] {
    std::vector<float> xs;
    for (const auto& c : canvas.screen->Commands()) xs.push_back(c.matrix.MultiplyPoint({0, 0, 0}).x);
    return xs;
  };
  render.Apply(context);
  render.Apply(other);
  temp.Position = {9, 0};  // the line moved on within the frame
  // The buffer held 7 and 0. This pass removes the 7 and appends a 9 after the other line's 0,
  // which gives {0, 9}.
  render.Apply(context);
  EXPECT_EQ(previewsAt(), (std::vector<float>{0, 9})) << "the earlier pass's preview is gone, the other line's stays";

  // The line's last pass stamps what it has and shows no preview; the next
  // frame starts afresh.
  context.IsLastPointInLine = true;
  Push(context.Points(), PaintingPointStatus::ReadyToApply, {9, 0}).Material = plain.get();
  // The temporary point is still in the list, but on the last pass it is not drawn and the 9 from
  // the pass before is removed. Only the ready point is recorded, in the canvas buffer.
  render.Apply(context);
  EXPECT_EQ(previewsAt(), (std::vector<float>{0}));
  EXPECT_EQ(canvas.buffer->Count(), 1);
  Engine::Time::BeginFrame();
  canvas.screen->Clear();
  render.Apply(other);
  // The second pass in the new frame replaces the first one's preview, so one 0 is left and not
  // two. What was noted about the buffer in the last frame must not be applied to the emptied one.
  render.Apply(other);
  EXPECT_EQ(previewsAt(), (std::vector<float>{0}));
}

TEST_F(MaterialFilterTest, PreviewsAreCutToTheCanvasAndStampsAreNot) {
  // A stamp half past the canvas's right edge: its preview shows only what
  // will land in the canvas.
  PaintingPoint& temp = Push(context.Points(), PaintingPointStatus::Temporary, {48, 0});
  // Same place and same material as the preview, so the status alone decides which buffer the
  // stamp goes to and whether it is clipped.
  PaintingPoint& ready = Push(context.Points(), PaintingPointStatus::ReadyToApply, {48, 0});
  temp.Material = ready.Material = plain.get();
  PaintingFilterRenderSwatchWithCB().Apply(context);
  ASSERT_EQ(canvas.screen->Count(), 1);
  const Engine::RenderCommand& preview = canvas.screen->Commands()[0];
  EXPECT_TRUE(preview.clipped);
  // Half of 100 by 50 on each side of the origin gives the corner at -50, -25.
  EXPECT_EQ(preview.clip, Engine::Rect(-50, -25, 100, 50)) << "the canvas, centred on its position";
  ASSERT_EQ(canvas.buffer->Count(), 1);
  EXPECT_FALSE(canvas.buffer->Commands()[0].clipped) << "the canvas itself cuts its stamps";
}

// A canvas that is a scene component, standing at some depth.
class ComponentCanvas : public Engine::Component, public SwatchCanvas {
 public:
  // AddComponent is called without arguments, so the size is fixed here.
  ComponentCanvas() : SwatchCanvas(16, 16) {}
};

// The depth comes from the canvas's transform when the canvas is a component. The fixture's plain
// canvas has none, and its stamps sit at -1.
TEST_F(MaterialFilterTest, StampsSitBrushOffsetInFrontOfTheCanvasDepth) {
  auto* go = Engine::GameObject::Create("Canvas");
  go->GetTransform()->SetPosition({0, 0, 3});
  auto* deep = go->AddComponent<ComponentCanvas>();
  // A context of its own, since the fixture's context is tied to the plain canvas.
  PaintingBrushContext line(deep, &config);
  PointNode* n = PaintingBrushContext::GetPointNode();
  n->Value().Status = PaintingPointStatus::ReadyToApply;
  n->Value().Material = plain.get();
  line.Points().AddLast(n);
  PaintingFilterRenderSwatchWithCB().Apply(line);
  ASSERT_EQ(deep->buffer->Count(), 1);
  // In front means towards smaller z, the side on which the stamp camera stands, so the offset of
  // 1 is subtracted from the depth of 3.
  EXPECT_NEAR(deep->buffer->Commands()[0].matrix.MultiplyPoint({0, 0, 0}).z, 3 - 1, 1e-5);
}

// Push leaves the material unset. The point still has to change status, or it would stay ready and
// be looked at again in each later pass.
TEST_F(MaterialFilterTest, ReadyPointWithoutMaterialIsMarkedButNotDrawn) {
  PaintingPoint& ready = Push(context.Points(), PaintingPointStatus::ReadyToApply);
  PaintingFilterRenderSwatchWithCB().Apply(context);
  EXPECT_EQ(canvas.buffer->Count(), 0);
  EXPECT_EQ(ready.Status, PaintingPointStatus::CopiedToCanvas) << "the line moves on";
}

}  // namespace
}  // namespace Marrowfen::Testing
