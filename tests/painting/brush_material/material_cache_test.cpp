// The material cache (keys, first-in-first-out eviction, region binding) and
// the stamp mesh pool (sizes, attributes, reuse across frames).
#include <gtest/gtest.h>

#include <set>

#include "tests/painting/brush_material/swatch_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;
using FernHall::Games::Painting::Utils::PaintingMaterialCache;
using FernHall::Utils::PaintingMeshPool;

// The cache is reached through static calls, so its entries outlive a single test. Clearing it in
// SetUp lets each test count entries and read the add order from an empty start.
class MaterialCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PaintingMaterialCache::Clear();
  }
  SwatchCanvas canvas{8, 8};
  PaintingLineConfig config;
  // Holds pointers to the two members above it. Declared after them, it is built last and
  // destroyed first, so it never outlives what it points to.
  PaintingBrushContext context{&canvas, &config};
};

// A missing texture adds nothing to the sum. With ids 4 and 5 the key is 31 * 4 + 17 * 5 = 209,
// and without the texture it is 124. The sum is narrowed to 32 bits, as the cache's own keys are.
TEST_F(MaterialCacheTest, KeyIsThirtyOneTimesMaterialPlusSeventeenTimesTexture) {
  auto m = NewMaterial("Brush/Stamp");
  auto t = MakeTexture(1, 1, [](int, int) { return Engine::Color32(0, 0, 0, 255); });
  EXPECT_EQ(PaintingMaterialCache::Key(m.get(), nullptr), int32_t(31 * m->InstanceId()));
  EXPECT_EQ(PaintingMaterialCache::Key(m.get(), t.get()), int32_t(31 * m->InstanceId() + 17 * t->InstanceId()));
}

// Parents 0 to 4 fill the five places. Parent 5 pushes out 0, leaving 1 at the front of the order;
// asking for 0 again then pushes out 1, leaving 2 at the front.
TEST_F(MaterialCacheTest, SixthPairEvictsTheFirstAddedEvenWhenJustUsed) {
  std::vector<std::unique_ptr<Engine::Material>> parents;
  for (int i = 0; i < 6; ++i) parents.push_back(NewMaterial("Brush/Stamp"));
  Engine::Material* first = PaintingMaterialCache::GetMaterial(context, parents[0].get());
  ASSERT_NE(first, parents[0].get()) << "a copy, not the parent";
  // Marks this copy, so that it can later be told from a fresh one, whose value is 0.
  first->SetFloat("_OriginX", 0.25f);
  for (int i = 1; i < 5; ++i) PaintingMaterialCache::GetMaterial(context, parents[i].get());
  // The hit must not move the entry to the back of the order. If it did, the next miss would evict
  // parent 1 instead of parent 0.
  EXPECT_EQ(PaintingMaterialCache::GetMaterial(context, parents[0].get()), first) << "a hit";
  EXPECT_EQ(PaintingMaterialCache::Count(), 5);

  PaintingMaterialCache::GetMaterial(context, parents[5].get());
  EXPECT_EQ(PaintingMaterialCache::Count(), 5);
  EXPECT_EQ(PaintingMaterialCache::AddOrder().front(), PaintingMaterialCache::Key(parents[1].get(), nullptr));
  // The evicted copy stays usable for points that hold it ...
  EXPECT_EQ(first->GetFloat("_OriginX"), 0.25f);
  // ... but asking again makes a fresh copy without the old values, evicting the next oldest.
  Engine::Material* again = PaintingMaterialCache::GetMaterial(context, parents[0].get());
  // The comparison means something only because the evicted copy is still alive: a freed one could
  // have its address handed out again.
  EXPECT_NE(again, first);
  EXPECT_EQ(again->GetFloat("_OriginX"), 0.0f);
  EXPECT_EQ(PaintingMaterialCache::AddOrder().front(), PaintingMaterialCache::Key(parents[2].get(), nullptr));
}

// With b = a + 17 and u = t - 31, the key of (b, u) is 31a + 527 + 17t - 527, the same as that of
// (a, t). A lookup that trusted the key alone would return the wrong pair's copy.
TEST_F(MaterialCacheTest, PairsWhoseKeysCoincideGetTheirOwnCopies) {
  // 31 a + 17 t == 31 (a + 17) + 17 (t - 31): make objects with exactly those ids.
  struct Filler : Engine::Object {};
  std::vector<std::unique_ptr<Engine::Object>> keep;
  // Relies on ids being handed out one after another. If u has id 100, the fillers run up to 130
  // and t gets 131. The empty check comes first because back() on an empty vector is undefined.
  auto fillUpTo = [&keep](int64_t id) {  // the next object made gets id + 1
    while (keep.empty() || keep.back()->InstanceId() < id) keep.push_back(std::make_unique<Filler>());
  };
  auto u = MakeTexture(1, 1, [](int, int) { return Engine::Color32(1, 0, 0, 255); });
  fillUpTo(u->InstanceId() + 30);
  auto t = MakeTexture(1, 1, [](int, int) { return Engine::Color32(2, 0, 0, 255); });
  auto a = NewMaterial("Brush/StampRegion");
  fillUpTo(a->InstanceId() + 16);
  auto b = NewMaterial("Brush/Stamp");
  // Stops the test if the ids did not line up, since without equal keys the checks below would
  // prove nothing.
  ASSERT_EQ(PaintingMaterialCache::Key(a.get(), t.get()), PaintingMaterialCache::Key(b.get(), u.get()));

  context.IsFirstPointInLine = true;
  Engine::Material* ca = PaintingMaterialCache::GetMaterial(context, a.get(), t.get());
  Engine::Material* cb = PaintingMaterialCache::GetMaterial(context, b.get(), u.get());
  EXPECT_EQ(ca->GetShader(), a->GetShader());
  EXPECT_EQ(cb->GetShader(), b->GetShader()) << "not the other pair's copy";
  EXPECT_EQ(cb->GetTexture("_RegionTex"), u.get());
  // The second pair took over the first one's entry under the shared key. The order must not list
  // that key twice, or it would disagree with the number of entries.
  EXPECT_EQ(PaintingMaterialCache::Count(), 1);
  EXPECT_EQ(PaintingMaterialCache::AddOrder().size(), 1u);
}

TEST_F(MaterialCacheTest, RegionTextureAndOriginAreBoundOnFirstAndLastPassesOnly) {
  auto parent = NewMaterial("Brush/StampRegion");
  auto region = MakeTexture(2, 2, [](int x, int) { return Engine::Color32(x ? 255 : 0, 0, 0, 255); });
  auto other = MakeTexture(2, 2, [](int, int) { return Engine::Color32(0, 0, 0, 255); });
  struct Case {
    bool first, last, binds;
  };
  for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
    PaintingMaterialCache::Clear();
    // This call only makes the copy. The two writes after it plant values that binding would
    // overwrite, so the second call, a hit on the same copy, shows whether it bound anything.
    // Flags left from the previous case therefore don't matter here.
    Engine::Material* m = PaintingMaterialCache::GetMaterial(context, parent.get(), region.get());
    m->SetTexture("_RegionTex", other.get());
    m->SetFloat("_OriginX", -1);
    context.IsFirstPointInLine = c.first;
    context.IsLastPointInLine = c.last;
    context.FirstPointUVPosition = {0.25f, 0.75f};
    ASSERT_EQ(PaintingMaterialCache::GetMaterial(context, parent.get(), region.get()), m);
    EXPECT_EQ(m->GetTexture("_RegionTex"), c.binds ? region.get() : other.get()) << c.first << c.last;
    EXPECT_EQ(m->GetFloat("_OriginX"), c.binds ? 0.25f : -1.0f);
    if (c.binds) {
      EXPECT_EQ(m->GetFloat("_OriginY"), 0.75f);
    }
  }
  // Without a texture nothing of the region is touched, even on the first pass.
  context.IsFirstPointInLine = true;
  // The cast chooses the texture overload, as a bare nullptr would fit the material one too. The
  // context still holds an origin of 0.25 from the loop, so reading 0 below shows that it was not
  // written.
  Engine::Material* plain = PaintingMaterialCache::GetMaterial(context, parent.get(), static_cast<Engine::Texture*>(nullptr));
  EXPECT_EQ(plain->GetTexture("_RegionTex"), nullptr);
  EXPECT_EQ(plain->GetFloat("_OriginX"), 0.0f);
}

TEST_F(MaterialCacheTest, ClippingMaskOffsetOnlyWhenSetAndDeclared) {
  auto stamp = NewMaterial("Brush/Stamp");     // declares _ClippingMask
  auto unlit = NewMaterial("Unlit/Texture");  // does not
  context.ClippingMaskOffset = {0, 0};
  EXPECT_EQ(PaintingMaterialCache::GetMaterial(context, stamp.get())->GetTextureOffset("_ClippingMask"),
            Engine::Vector2(0, 0));
  // The stamp copy is already cached by now, so the new offset has to be applied on a hit as well,
  // not just when a copy is made.
  context.ClippingMaskOffset = {12, 40};
  EXPECT_EQ(PaintingMaterialCache::GetMaterial(context, stamp.get())->GetTextureOffset("_ClippingMask"),
            Engine::Vector2(12, 40));
  Engine::Material* u = PaintingMaterialCache::GetMaterial(context, unlit.get());
  EXPECT_FALSE(u->HasProperty("_ClippingMask"));
  EXPECT_EQ(u->GetTextureOffset("_ClippingMask"), Engine::Vector2(0, 0));
  // The two-material form prefers the region material.
  EXPECT_EQ(PaintingMaterialCache::GetMaterial(context, unlit.get(), stamp.get())->GetShader(), stamp->GetShader());
  EXPECT_EQ(PaintingMaterialCache::GetMaterial(context, unlit.get(), static_cast<Engine::Material*>(nullptr))
                ->GetShader(),
            unlit->GetShader());
}

class MeshPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Width and height differ so that a clamp using the wrong axis would show.
    brush.MinSize = {4, 6};
    config.brush = &brush;
  }
  SwatchCanvas canvas{100, 50};
  PaintingBrush brush;
  PaintingLineConfig config;
  PaintingBrushContext context{&canvas, &config};
};

TEST_F(MeshPoolTest, QuadIsSizedColouredAndMappedOntoTheCanvas) {
  PaintingMeshPool* pool = PaintingMeshPool::Instance();
  PaintingPoint p;
  p.Position = {10, 5};
  p.Size = {20, 10};
  // Size times Scale gives 10 by 5. Only the height is under its minimum, so each axis is clamped
  // by itself and the half extents become 5 and 3.
  p.Scale = 0.5f;
  p.PointColor.SetColor({0.2f, 0.4f, 0.6f, 0.8f});
  Engine::Mesh* mesh = pool->GetMesh(context, p, {0.3f, 0.7f});
  // Vertices are laid out around the origin and leave Position out; it enters only through the
  // canvas coordinates in UV channel 1. Indices 0 and 4 are opposite corners, enough to fix the
  // whole rectangle.
  const auto& v = mesh->Vertices();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0], Engine::Vector3(-5, -3, 0)) << "width 10, height clamped to MinSize 6";
  EXPECT_EQ(v[4], Engine::Vector3(5, 3, 0));
  EXPECT_EQ(mesh->Colors()[3], Engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
  // Corners on the canvas: (10 +- 5, 5 +- 3) over 100 x 50, + 0.5.
  EXPECT_NEAR(mesh->UVs(1)[0].x, 0.55f, 1e-6);
  EXPECT_NEAR(mesh->UVs(1)[0].y, 0.54f, 1e-6);
  EXPECT_NEAR(mesh->UVs(1)[4].x, 0.65f, 1e-6);
  EXPECT_NEAR(mesh->UVs(1)[4].y, 0.66f, 1e-6);
  // Channel 3 carries the pair passed as GetMesh's last argument, unchanged.
  EXPECT_EQ(mesh->UVs(3)[5], Engine::Vector2(0.3f, 0.7f));

  p.Scale = 0;  // drawn at exactly MinSize
  p.Rotation = 90;
  mesh = pool->GetMesh(context, p, {});
  // The rotation is not baked into the vertices: the corner stays at (2, 3), half of MinSize. Only
  // the canvas coordinates turn, taking (2, 3) to (-3, 2).
  EXPECT_EQ(mesh->Vertices()[4], Engine::Vector3(2, 3, 0));
  // Rotated a quarter turn: the (+,+) corner lands at (-3, +2) from the centre.
  EXPECT_NEAR(mesh->UVs(1)[4].x, (10 - 3) / 100.0f + 0.5f, 1e-6);
  EXPECT_NEAR(mesh->UVs(1)[4].y, (5 + 2) / 50.0f + 0.5f, 1e-6);
}

// Counts start from a pool that has made nothing yet. A quad handed out stays reserved until the
// next frame's update, so draws queued in one frame can't share a mesh.
TEST_F(MeshPoolTest, QuadsAreReservedForOneFrameThenReused) {
  PaintingMeshPool* pool = PaintingMeshPool::Instance();
  PaintingPoint p;
  p.Size = {8, 8};
  p.Scale = 1;
  Frames(1);
  std::vector<Engine::Mesh*> first;
  for (int i = 0; i < 40; ++i) first.push_back(pool->GetMesh(context, p, {}));
  EXPECT_EQ(pool->CreatedCount(), 40);
  EXPECT_EQ(std::set<Engine::Mesh*>(first.begin(), first.end()).size(), 40u) << "no quad handed out twice in a frame";

  Frames(1);  // this frame's update frees the 40
  EXPECT_EQ(pool->FreeCount(), 40);
  // The free list is a queue: quads come back in the order they were first handed out, so request
  // i gets first[i] again.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pool->GetMesh(context, p, {}), first[i]) << "oldest free first";
  EXPECT_EQ(pool->CreatedCount(), 40);
  EXPECT_EQ(pool->FreeCount(), 30);

  // The ten reused quads join the thirty that stayed free. The created count holds at 40, so the
  // pool grows only when a frame needs more quads than are free.
  Frames(1);
  EXPECT_EQ(pool->FreeCount(), 40);
  EXPECT_EQ(pool->CreatedCount(), 40);
}

}  // namespace
}  // namespace Marrowfen::Testing
