// Hit tests of elements whose scale is flat in z or shrunk to nothing, as
// UI scale tweens leave them: a flat element is hit exactly where it is
// drawn, a shrunk one nowhere.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "tests/support/test_support.h"

using namespace Engine;

namespace {

class FlatScaleHitTest : public Marrowfen::Testing::EngineTest {};

TEST_F(FlatScaleHitTest, FlatElementsHitWhereDrawnAndShrunkOnesNowhere) {
  SceneManager::RegisterScene("Flat", [](Scene&) {});
  SceneManager::LoadSceneImmediate("Flat");
  RectTransform* rt = EnsureRectTransform(GameObject::Create("Element"));
  rt->SetSizeDelta({100, 50});
  rt->GetTransform()->SetPosition({300, 200, 0});
  const struct {
    Vector3 scale;
    Vector3 point;
    bool hit;
  } cases[] = {
      {{1.2f, 1.2f, 0}, {300, 200, 0}, true},   // centre
      {{1.2f, 1.2f, 0}, {359, 229, 0}, true},   // inside the scaled corner
      {{1.2f, 1.2f, 0}, {362, 200, 0}, false},  // just right of it
      {{1.2f, 1.2f, 0}, {300, 20, 0}, false},   // far below
      {{0, 0, 0}, {300, 200, 0}, false},        // shrunk: not even its centre
      {{0, 0, 0}, {10, 10, 0}, false},
      {{1, 1, 1}, {349, 224, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.z << " at " << c.point.x << "," << c.point.y);
    rt->GetTransform()->SetLocalScale(c.scale);
    EXPECT_EQ(rt->ContainsWorldPoint(c.point), c.hit);
  }
}

}  // namespace
