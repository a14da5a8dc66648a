// GetComponent remembers its answers; whatever changes the components
// (an add, a destroy now or at the end of the frame, the object's own
// teardown) is seen by the next lookup, a none included, and the first
// match in order stays the answer.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

class Shape : public Component {};
class Circle : public Shape {};
class Square : public Shape {};
// Looks itself up while it is torn down with its object.
class Witness : public Component {
 public:
  ~Witness() override {
    if (GetGameObject()) sawSquare = GetGameObject()->GetComponent<Square>() != nullptr;
  }
  static inline bool sawSquare = true;
};

class ComponentLookup : public EngineTest {};

TEST_F(ComponentLookup, AnswersFollowAddsAndDestroys) {
  GameObject* g = GameObject::Create("Shapes");
  EXPECT_EQ(g->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(g->GetComponent<Circle>(), nullptr);
  auto* circle = g->AddComponent<Circle>();
  auto* square = g->AddComponent<Square>();
  EXPECT_EQ(g->GetComponent<Shape>(), circle);
  EXPECT_EQ(g->GetComponent<Circle>(), circle);
  EXPECT_EQ(g->GetComponent<Square>(), square);
  GameObject::DestroyImmediate(circle);
  EXPECT_EQ(g->GetComponent<Circle>(), nullptr);
  EXPECT_EQ(g->GetComponent<Shape>(), square);
  GameObject::Destroy(square);
  EXPECT_EQ(g->GetComponent<Square>(), square);  // until the end of the frame
  App::Tick();
  EXPECT_EQ(g->GetComponent<Square>(), nullptr);
  EXPECT_EQ(g->GetComponent<Shape>(), nullptr);
}

TEST_F(ComponentLookup, ATeardownSeesOnlyWhatIsLeft) {
  GameObject* g = GameObject::Create("Torn");
  g->AddComponent<Witness>();
  g->AddComponent<Square>();
  ASSERT_NE(g->GetComponent<Square>(), nullptr);  // remembered
  Witness::sawSquare = true;
  GameObject::DestroyImmediate(g);
  EXPECT_FALSE(Witness::sawSquare) << "the square, torn down first, was still found";
}

}  // namespace
