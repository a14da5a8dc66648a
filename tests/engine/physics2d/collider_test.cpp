/*
 * Checks where 2D colliders say a point lies inside them, and in what order the scene queries
 * return them. Each test places colliders through the fixture, then asks either the collider
 * itself or Physics2D, and compares with answers worked out by hand. Single colliders are tested
 * for shape under transforms, while the query tests stack boxes over the same point, so that
 * filtering and order decide the result. Hits are expected by depth first, then by drawing order.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/physics2d.h"
#include "tests/support/test_support.h"

namespace {
using namespace Engine;

class ColliderTest : public Marrowfen::Testing::EngineTest {
 protected:
  // The position is local, so with a parent it is relative to that parent. The default 2 x 2 box
  // reaches 1 unit either side of its position.
  BoxCollider2D* Box(const char* name, Vector3 pos, Vector2 size = {2, 2}, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(pos);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
  }
  // Keeps the order of the results, so one comparison checks both which colliders were found and
  // their sorting. It dereferences each entry, so the list must hold no null.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->GetGameObject()->Name());
    return out;
  }
};

TEST_F(ColliderTest, BoxFollowsPositionRotationScaleAndParents) {
  // A 4 x 2 box at (10, 0), rotated 90 degrees: it spans 2 wide and 4 tall.
  BoxCollider2D* rotated = Box("Rotated", {10, 0, 0}, {4, 2});
  // The half-width 2 now runs along y and the half-height 1 along x, so the box covers x 9..11 and
  // y -2..2.
  rotated->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  // Under a parent at (0, 10) scaled by 2 and turned 45 degrees, with an offset.
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform()->SetLocalPosition({0, 10, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 1});
  parent->GetTransform()->SetLocalEulerAngles({0, 0, 45});
  // In the parent's space the box covers x 0.5..1.5 once offset, so the parent's own origin, world
  // (0, 10), is outside it.
  BoxCollider2D* nested = Box("Nested", {0, 0, 0}, {1, 1}, parent->GetTransform());
  nested->SetOffset({1, 0});  // local (1, 0) lands at world (0, 10) + 2 * (0.707, 0.707)
  // Squashed flat: contains nothing.
  BoxCollider2D* flat = Box("Flat", {-10, 0, 0});
  // A zero x scale leaves no inverse from world to local space, so even the box's own centre must
  // count as outside.
  flat->GetTransform()->SetLocalScale({0, 1, 1});

  struct Case {
    Collider2D* collider;
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {
      {rotated, {10, 0}, true},       {rotated, {10, 1.9f}, true},  {rotated, {10.9f, -1.9f}, true},
      {rotated, {11.5f, 0}, false},   {rotated, {10, 2.1f}, false}, {rotated, {11, 2}, true},  // corner
      {nested, {1.414f, 11.414f}, true}, {nested, {2.9f, 11.414f}, false},  // a diamond: its corner is at x = 2.83
      {nested, {1.414f, 12.3f}, true},   {nested, {0, 10}, false},
      {flat, {-10, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.collider->OverlapPoint(c.point), c.inside)
        << c.collider->GetGameObject()->Name() << " at " << c.point;

  // The bounds are the axis-aligned box around the turned shape, and extents are half sizes.
  Bounds b = nested->GetBounds();
  EXPECT_NEAR(b.center.x, 1.414f, 1e-3f);
  EXPECT_NEAR(b.center.y, 11.414f, 1e-3f);
  EXPECT_NEAR(b.extents.x, 1.414f, 1e-3f);  // a unit square scaled 2 and turned 45: half-diagonal 1.414
}

TEST_F(ColliderTest, PolygonPathsWithConcavityAndHoles) {
  GameObject* go = GameObject::Create("Poly");
  go->GetTransform()->SetLocalPosition({100, 0, 0});
  go->GetTransform()->SetLocalScale({2, 2, 1});
  auto* poly = go->AddComponent<PolygonCollider2D>();
  EXPECT_FALSE(poly->OverlapPoint({100, 0}));  // no paths yet
  // An L: the square 0..4 minus its top-right quarter, and a hole in the lower-left part.
  poly->SetPath(1, {{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}});
  // Path 1 was set before path 0, so the list has to grow to reach an index past its end. The
  // totals below are 2 paths and 4 + 6 = 10 points.
  poly->SetPath(0, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  EXPECT_EQ(poly->PathCount(), 2);
  EXPECT_EQ(poly->TotalPointCount(), 10);

  struct Case {
    Vector2 local;
    bool inside;
  };
  const Case cases[] = {
      {{3, 1}, true}, {{1, 3}, true}, {{3, 3}, false},  // the missing quarter
      {{1, 1}, false},                                  // the hole
      {{1.75f, 1}, true}, {{4, 1}, true},               // on the outer edge
      {{-0.1f, 1}, false}, {{5, 5}, false},
  };
  // Takes the local point to world space by hand: (3, 1) becomes (100 + 6, 2) = (106, 2).
  for (const Case& c : cases)
    EXPECT_EQ(poly->OverlapPoint({100 + 2 * c.local.x, 2 * c.local.y}), c.inside) << c.local;

  // Out-of-range reads give an empty path and a logged message rather than a crash.
  LogCapture log;
  EXPECT_TRUE(poly->GetPath(5).empty());
  EXPECT_EQ(log.Count("[PolygonCollider2D] GetPath: index 5 is out of range on 'Poly' (2 paths)"), 1);
  poly->SetPath(-1, {});
  EXPECT_EQ(log.Count("[PolygonCollider2D] SetPath: index -1 is negative"), 1);
  // Cutting the count to 1 drops path 1. World (102, 2) is local (1, 1), which the table above
  // found inside the hole.
  poly->SetPathCount(1);
  EXPECT_TRUE(poly->OverlapPoint({102, 2}));  // the hole is gone
}

TEST_F(ColliderTest, QueriesSkipDisabledInactiveDestroyedAndMaskedColliders) {
  BoxCollider2D* back = Box("Back", {0, 0, 5});
  BoxCollider2D* front = Box("Front", {0, 0, -1});
  // Shifted by 0.5 it covers x -0.5..1.5, so x = 1.4 below hits this box alone.
  BoxCollider2D* middle = Box("Middle", {0.5f, 0, 2});
  BoxCollider2D* disabled = Box("Disabled", {0, 0, 0});
  disabled->SetEnabled(false);
  BoxCollider2D* inactive = Box("Inactive", {0, 0, 0});
  inactive->GetGameObject()->SetActive(false);
  // At z = -3 it would head the results if a query still found it.
  BoxCollider2D* gone = Box("Gone", {0, 0, -3});
  DestroyImmediate(gone->GetGameObject());

  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0.2f})), (std::vector<std::string>{"Front", "Middle", "Back"}));
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), front);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.4f, 0})), (std::vector<std::string>{"Middle"}));
  EXPECT_EQ(Physics2D::OverlapPoint({9, 9}), nullptr);
  EXPECT_FALSE(disabled->OverlapPoint({0, 0}));

  // The mask has one bit per layer: 1 << 5 keeps only Front, and its complement leaves Middle as
  // the nearest.
  front->GetGameObject()->SetLayer(5);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, 1 << 5)), (std::vector<std::string>{"Front"}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, ~(1 << 5)), middle);

  // Back, Front, Middle and the two switched back on make 5; the destroyed one stays away.
  disabled->SetEnabled(true);
  inactive->GetGameObject()->SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 5u);
  (void)back;
}

TEST_F(ColliderTest, RayIntersectionsAreNearestFirst) {
  // Created out of depth order, so creation order cannot pass for sorting.
  Box("Far", {0, 0, 10});
  Box("Near", {0, 0, 1});
  Box("Behind", {0, 0, -20});
  Box("Mid", {0, 0, 4});
  Box("Elsewhere", {50, 0, 2});

  // A camera at z = -10 looking along +z through (0.5, 0.5).
  Ray ray({0.5f, 0.5f, -10}, {0, 0, 1});
  auto hits = Physics2D::GetRayIntersectionAll(ray);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->GetGameObject()->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Mid", "Far"}));
  // From z = -10 to the box's plane at z = 1.
  EXPECT_FLOAT_EQ(hits[0].distance, 11);
  EXPECT_EQ(hits[0].point, Vector3(0.5f, 0.5f, 1));

  // Mid is 14 away and Far 20, so a limit of 14.5 keeps two.
  EXPECT_EQ(Physics2D::GetRayIntersectionAll(ray, 14.5f).size(), 2u);
  EXPECT_EQ(Physics2D::GetRayIntersection(ray).collider->GetGameObject()->Name(), "Near");
  // A slanted ray meets each plane at a different x.
  Ray slanted({-5, 0, -10}, {5, 0, 12});  // reaches x = 0 at z = 2, x = 50 never
  auto slantHits = Physics2D::GetRayIntersectionAll(slanted);
  ASSERT_EQ(slantHits.size(), 2u);  // Near (x = -0.42) and Mid (x = 0.83)
  EXPECT_EQ(slantHits[0].collider->GetGameObject()->Name(), "Near");
  // This ray runs parallel to the boxes' planes, so it crosses none of them.
  EXPECT_TRUE(Physics2D::GetRayIntersectionAll(Ray({0, 0, 0}, {1, 0, 0})).empty());
  EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({30, 30, -10}, {0, 0, 1})));
}

}  // namespace

#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace {
using namespace Engine;

TEST_F(ColliderTest, PolygonTakesTheSpritesOpaqueOutline) {
  // 8 x 8 pixels, one unit per pixel, pivot in the centre: opaque on the left
  // half, plus a 2 x 2 island top right.
  auto texture = std::make_shared<Texture2D>(8, 8);
  // Alpha 0 everywhere first; the loops then paint the opaque parts.
  texture->Fill(Color32(0, 0, 0, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color::white());
  for (int y = 6; y < 8; ++y)
    for (int x = 6; x < 8; ++x) texture->SetPixel(x, y, Color::white());
  auto sprite = Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 1);

  GameObject* go = GameObject::Create("Mask");
  go->GetTransform()->SetPosition({100, 50, 0});
  auto* poly = go->AddComponent<PolygonCollider2D>();
  poly->SetPathsFromSprite(*sprite);
  EXPECT_EQ(poly->PathCount(), sprite->GetPhysicsShapeCount());
  // Two separate opaque areas need at least two outlines; the exact number is left to the sprite.
  EXPECT_GE(poly->PathCount(), 2);

  struct Case {
    Vector2 local;
    bool inside;
  };
  // Local = pixel - 4, so the left half is x -4..0 and the island is 2..4 on both axes. (1.5, 3)
  // falls in the gap between them.
  const Case cases[] = {{{-2, 0}, true}, {{-3.5f, 3.5f}, true}, {{2, 0}, false}, {{1, -3}, false}, {{3, 3}, true}, {{1.5f, 3}, false}};
  for (const Case& c : cases) EXPECT_EQ(poly->OverlapPoint(Vector2(100, 50) + c.local), c.inside) << c.local;
}

}  // namespace

#include "engine/render/material.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"

namespace {
using namespace Engine;

TEST_F(ColliderTest, SameDepthHitsComeInDrawingOrder) {
  BoxCollider2D* plain = Box("Plain", {0, 0, 0});
  BoxCollider2D* low = Box("Low", {0, 0, 0});
  low->GetGameObject()->AddComponent<SpriteRenderer>()->SetSortingOrder(-1);
  BoxCollider2D* high = Box("High", {0, 0, 0});
  high->GetGameObject()->AddComponent<SpriteRenderer>()->SetSortingOrder(5);
  GameObject* group = GameObject::Create("Group");
  // The child has no renderer of its own; it ranks by the group's sorting layer, which beats
  // High's order of 5.
  group->AddComponent<SortingGroup>()->SetSortingLayer(1);
  Box("Grouped", {0, 0, 0}, {2, 2}, group->GetTransform());
  Box("Nearer", {0, 0, -1});
  (void)plain;

  // Depth decides first, so Nearer leads. Plain has no renderer and ranks as order 0, between High
  // (5) and Low (-1).
  const std::vector<std::string> expected{"Nearer", "Grouped", "High", "Plain", "Low"};
  std::vector<std::string> names;
  for (auto& h : Physics2D::GetRayIntersectionAll(Ray({0, 0, -10}, {0, 0, 1})))
    names.push_back(h.collider->GetGameObject()->Name());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), expected);
}

}  // namespace
