/*
 * Pins down how the Extensions helpers and MinMax behave at their edges: search and destruction
 * order, clamping and rounding, random draws, list edits and enum lookups. Tests that use scene
 * objects or the random generator run on the Extension fixture, which resets the engine and seeds
 * the generator; the others need no engine state. A bad index, or a random pick from an empty
 * list, is expected to log an error and leave the list alone, so a LogCapture is opened before
 * such calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/fx/animator.h"
#include "tests/support/test_support.h"
#include "utilities/extensions.h"
#include "utilities/min_max.h"

using namespace Engine;
using Fernhall::Extensions;
using Marrowfen::Testing::EngineTest;

namespace ExtensionsTest {
// The values run from 0 to 3 without a gap, so 4 is the first number that names no member.
enum class Channel { Music = 0, Sfx = 1, Vo = 2, None = 3 };
// One value is negative and none is 0, so a number has to be matched against the members; a range
// check would let 0 through.
enum Shape { Square = 5, Rectangular = -7 };
// 200 fits an unsigned byte but would turn into 200 - 256 = -56 in a signed one, which the lookup
// must not mix up.
enum class Flags : unsigned char { Low = 1, High = 200 };
}  // namespace ExtensionsTest

namespace {

using V = std::vector<std::string>;

class Extension : public EngineTest {};

// ---- scene objects -----------------------------------------------------------

struct Tagged : Component {};

TEST_F(Extension, ChildrenInOrderWithTheirComponents) {
  auto* root = GameObject::Create("root");
  auto* a = GameObject::Create("a", root->GetTransform());
  a->AddComponent<Tagged>();
  auto* b = GameObject::Create("b", root->GetTransform());
  GameObject::Create("grandchild", a->GetTransform());
  // Direct children only: the grandchild is not in the list.
  EXPECT_EQ(Extensions::GetChildren(root), (std::vector<GameObject*>{a, b}));
  // A child without the component gives a null entry, so the result lines up index by index with
  // GetChildren. Callers must check each entry.
  EXPECT_EQ(Extensions::GetChildrenComponent<Tagged>(root),
            (std::vector<Tagged*>{a->GetComponent<Tagged>(), nullptr}));
  EXPECT_EQ(Extensions::GetChildFirst(root), a);
  EXPECT_EQ(Extensions::GetChildFirst(b), nullptr);
}

// The start node has the name and the tag searched for, so a search that looked at it first would
// return it. The match inside A comes before the root's own child X because a branch is searched
// to its end before the next; going level by level would find outerX.
TEST_F(Extension, RecursiveSearchIsPreOrderAndSkipsTheStartNode) {
  // root(tag T): A [ X(tag T) ], X
  auto* root = GameObject::Create("X");
  root->SetTag("T");
  auto* a = GameObject::Create("A", root->GetTransform());
  auto* innerX = GameObject::Create("X", a->GetTransform());
  innerX->SetTag("T");
  auto* outerX = GameObject::Create("X", root->GetTransform());
  outerX->SetTag("T");
  EXPECT_EQ(Extensions::FindChildRecursive(root->GetTransform(), "X"), innerX->GetTransform());
  EXPECT_EQ(Extensions::FindChildWithTag(root->GetTransform(), "T"), innerX->GetTransform());
  EXPECT_EQ(Extensions::FindChildRecursive(root->GetTransform(), "x"), nullptr);  // exact match only
  // The node's own name matches, but it has no children to search, so the result is null.
  EXPECT_EQ(Extensions::FindChildRecursive(innerX->GetTransform(), "X"), nullptr);
}

TEST_F(Extension, RemoveAllChildrenDestroysLastChildFirst) {
  // Static because the member functions of a local struct cannot use the automatic variables of
  // the function around them. It outlives a round of the loop, hence the clear in each.
  static std::vector<std::string> destroyed;
  struct Noter : Component {
    void OnDestroy() override { destroyed.push_back(GetGameObject()->Name()); }
  };
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "immediate" : "end of frame");
    destroyed.clear();
    auto* root = GameObject::Create("root");
    for (const char* n : {"first", "second", "third"})
      GameObject::Create(n, root->GetTransform())->AddComponent<Noter>();
    // Returns the transform it was given, so calls can be chained.
    EXPECT_EQ(Extensions::RemoveAllChildren(root->GetTransform(), immediate), root->GetTransform());
    // With immediate false the children stay attached until the frame ends, so code after the call
    // must not count on ChildCount() being 0 yet.
    if (!immediate) {
      EXPECT_TRUE(destroyed.empty());
      EXPECT_EQ(root->GetTransform()->ChildCount(), 3);
      Frames(1);
    }
    EXPECT_EQ(destroyed, (V{"third", "second", "first"}));
    EXPECT_EQ(root->GetTransform()->ChildCount(), 0);
  }
}

// ---- numbers, colours, vectors --------------------------------------------------

TEST(ExtensionNumbers, ClampTruncateAndCompare) {
  // The bounds are the wrong way round here, and the two versions then differ: for int, max(5, 10)
  // is 10 and min(10, 0) is 0, while float returns the lower bound 10 as soon as 5 is below it.
  EXPECT_EQ(Extensions::Clamp(5, 10, 0), 0);          // max first, then min
  EXPECT_EQ(Extensions::Clamp(5.0f, 10.0f, 0.0f), 10.0f);  // lower bound checked first
  EXPECT_EQ(Extensions::Clamp(-3, 0, 4), 0);
  EXPECT_EQ(Extensions::Clamp(2.5f, 0.0f, 4.0f), 2.5f);
  // 1, 1.25 and 0.25 are exact in binary, so this shows that a difference equal to the tolerance
  // still counts as equal.
  EXPECT_TRUE(Extensions::AlmostEquals(1.0f, 1.25f, 0.25f));
  EXPECT_FALSE(Extensions::AlmostEquals(1.0f, 1.1f, 0.1f));  // the float difference is a little over 0.1
  EXPECT_TRUE(Extensions::AlmostEquals(-2.0f, -2.0f, 0.0f));
  EXPECT_EQ(Extensions::ToInt(2.9f), 2);
  // The fraction is cut off towards zero; rounding down would give -3.
  EXPECT_EQ(Extensions::ToInt(-2.9f), -2);
  // Converting NaN or an out-of-range float straight to int is undefined in C++. The helper gives
  // 0 for NaN and the nearest int limit for values such as 1e10.
  EXPECT_EQ(Extensions::ToInt(std::nanf("")), 0);
  EXPECT_EQ(Extensions::ToInt(1e10f), std::numeric_limits<int>::max());
  EXPECT_EQ(Extensions::ToInt(-1e10f), std::numeric_limits<int>::min());
}

TEST(ExtensionNumbers, AdjustReplacesOneChannelOfACopy) {
  // All four channels differ, so a helper that changed the wrong one could not pass.
  const Color c{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(Extensions::AdjustR(c, 1), (Color{1, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(Extensions::AdjustG(c, 1), (Color{0.1f, 1, 0.3f, 0.4f}));
  EXPECT_EQ(Extensions::AdjustB(c, 1), (Color{0.1f, 0.2f, 1, 0.4f}));
  EXPECT_EQ(Extensions::AdjustA(c, 1), (Color{0.1f, 0.2f, 0.3f, 1}));
  const Vector3 v{1, 2, 3};
  EXPECT_EQ(Extensions::AdjustX(v, 9), (Vector3{9, 2, 3}));
  EXPECT_EQ(Extensions::AdjustY(v, 9), (Vector3{1, 9, 3}));
  EXPECT_EQ(Extensions::AdjustZ(v, 9), (Vector3{1, 2, 9}));
  EXPECT_EQ(Extensions::AdjustX(Vector2{1, 2}, 9), (Vector2{9, 2}));
  EXPECT_EQ(Extensions::AdjustY(Vector2{1, 2}, 9), (Vector2{1, 9}));
}

TEST(ExtensionNumbers, MinMaxSizeRoundingAndText) {
  Fernhall::MinMax m(2, 5);
  EXPECT_EQ(m.Size(), 3.0f);
  EXPECT_EQ(m.ToString(), "MinMax (min=2, max=5)");
  struct Case {
    float value;
    int rounded;
  };
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves away from zero
  // would give 3 and 4.
  for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{2.4f, 2}, Case{2.6f, 3}, Case{-0.5f, 0}}) {
    m.Min = c.value;
    EXPECT_EQ(m.MinInt(), c.rounded) << c.value;
  }
  m.Max = 0.1f;
  EXPECT_EQ(m.MaxInt(), 0);
  // Min is still -0.5, the last value the loop set: the text shows the stored values, not the
  // rounded ones.
  EXPECT_EQ(m.ToString(), "MinMax (min=-0.5, max=0.1)");
}

// ---- lists ----------------------------------------------------------------------

TEST_F(Extension, ShuffleDrawsOncePerPositionFromTheRestOfTheList) {
  // Lists of none or one have nothing to exchange and must not draw, or they would shift every
  // later random number.
  std::vector<int> empty, one{7};
  uint64_t before = Random::DrawCount();
  Extensions::Shuffle(empty);
  Extensions::Shuffle(one);
  EXPECT_EQ(Random::DrawCount(), before);
  EXPECT_EQ(one, (std::vector<int>{7}));

  // Two elements: one draw from [0, 2), the same draw Range(0, 2) would make.
  Random::InitState(5);
  // Seeding with 5 twice repeats the same draw, so this predicts whether Shuffle will swap.
  // Seeding also sets the draw count back to 0, which is why the count is 1 after the shuffle.
  bool swapped = Random::Range(0, 2) == 1;
  Random::InitState(5);
  std::vector<int> two{1, 2};
  Extensions::Shuffle(two);
  EXPECT_EQ(Random::DrawCount(), 1u);
  EXPECT_EQ(two, swapped ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2}));

  // Every order of three is about equally likely (a biased variant fails this).
  std::map<std::vector<int>, int> seen;
  // 6000 shuffles over 6 orders give about 1000 each. Swapping each position with any of the three
  // instead would reach the orders in 4 or 5 of 27 ways, about 889 or 1111 times, which is outside
  // the margin of 90.
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> three{0, 1, 2};
    Extensions::Shuffle(three);
    ++seen[three];
  }
  EXPECT_EQ(seen.size(), 6u);
  for (auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 90);
}

TEST_F(Extension, RandomPicksAnyIndexAndCloneCopies) {
  std::vector<std::string> list{"a", "b", "c"};
  std::map<std::string, int> picks;
  for (int i = 0; i < 300; ++i) ++picks[Extensions::Random(list)];
  EXPECT_EQ(picks.size(), 3u);
  // 0 is no valid index of an empty list, so callers have to check for emptiness themselves.
  EXPECT_EQ(Extensions::RandomIndex(std::vector<int>{}), 0);
  auto copy = Extensions::Clone(list);
  copy[0] = "z";
  EXPECT_EQ(list[0], "a");
  LogCapture log;
  // The int's zero value comes back in place of an element, along with one error line.
  EXPECT_EQ(Extensions::Random(std::vector<int>{}), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Extensions] Random: the list is empty"), 1);
}

TEST(ExtensionLists, ArrayEquality) {
  std::vector<int> a{1, 2, 3}, same{1, 2, 3}, other{1, 2, 4}, shorter{1, 2};
  EXPECT_TRUE(Extensions::ArrayEqual(&a, &a));
  EXPECT_TRUE(Extensions::ArrayEqual(&a, &same));
  EXPECT_FALSE(Extensions::ArrayEqual(&a, &other));
  EXPECT_FALSE(Extensions::ArrayEqual(&a, &shorter));
  // The element type is spelled out because it cannot be deduced from nullptr.
  EXPECT_FALSE(Extensions::ArrayEqual<int>(&a, nullptr));
  EXPECT_TRUE(Extensions::ArrayEqual<int>(nullptr, nullptr));  // the same (none) array

  using Grid = std::vector<std::vector<int>>;
  // gTaller and gWider begin with the same values as g, so a comparison that stopped at the
  // shorter length would wrongly call them equal.
  Grid g{{1, 2}, {3, 4}}, gSame{{1, 2}, {3, 4}}, gOther{{1, 2}, {3, 5}}, gTaller{{1, 2}, {3, 4}, {5, 6}},
      gWider{{1, 2, 0}, {3, 4, 0}};
  EXPECT_TRUE(Extensions::NestedArrayEqual(&g, &gSame));
  EXPECT_FALSE(Extensions::NestedArrayEqual(&g, &gOther));
  EXPECT_FALSE(Extensions::NestedArrayEqual(&g, &gTaller));
  EXPECT_FALSE(Extensions::NestedArrayEqual(&g, &gWider));
  EXPECT_FALSE(Extensions::NestedArrayEqual<int>(&g, nullptr));
}

TEST(ExtensionLists, SwapResizeAndMoveToFront) {
  std::vector<int> list{1, 2, 3, 4};
  Extensions::Swap(list, 0, 3);
  Extensions::Swap(list, 1, 1);
  EXPECT_EQ(list, (std::vector<int>{4, 2, 3, 1}));
  // The item 3 is taken out and 4 and 2 move up one place, keeping their order. A swap with the
  // front would give 3, 2, 4, 1.
  Extensions::MoveItemAtIndexToFront(list, 2);
  EXPECT_EQ(list, (std::vector<int>{3, 4, 2, 1}));
  // Shrinking drops items from the end and does not use the fill value; growing, as in the next
  // call, appends it.
  Extensions::Resize(list, 2, 0);
  EXPECT_EQ(list, (std::vector<int>{3, 4}));
  Extensions::Resize(list, 5, 9);
  EXPECT_EQ(list, (std::vector<int>{3, 4, 9, 9, 9}));
  EXPECT_GE(list.capacity(), 5u);
  LogCapture log;
  // Index 5 is one past the last item of the five. Both calls leave the list as it was and log one
  // error each.
  Extensions::Swap(list, 0, 5);
  Extensions::MoveItemAtIndexToFront(list, -1);
  EXPECT_EQ(list, (std::vector<int>{3, 4, 9, 9, 9}));
  EXPECT_EQ(log.Count(LogLevel::Error, "[Extensions] Swap: index 5 is outside the list of 5"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Extensions] MoveItemAtIndexToFront: index -1 is outside the list of 5"), 1);
}

TEST_F(Extension, ContainsParamLooksUpTheAnimatorsParameterByExactName) {
  auto* anim = GameObject::Create("animated")->AddComponent<Animator>();
  anim->AddParameter("Show", AnimatorParameterType::Trigger);
  EXPECT_TRUE(Extensions::ContainsParam(anim, "Show"));
  EXPECT_FALSE(Extensions::ContainsParam(anim, "show"));
  // A null animator has no parameters, so the answer is false rather than a crash.
  EXPECT_FALSE(Extensions::ContainsParam<Animator>(nullptr, "Show"));
}

// ---- enumerations -----------------------------------------------------------------

TEST(ExtensionEnums, NamesIgnoreCaseAndNumbersMustNameAMember) {
  using namespace ExtensionsTest;
  EXPECT_EQ(Extensions::ToEnum<Channel>("sfx"), Channel::Sfx);
  EXPECT_EQ(Extensions::ToEnum<Channel>("NONE"), Channel::None);
  // The start of a name is not enough: apart from case, the whole name must match.
  EXPECT_EQ(Extensions::ToEnum<Channel>("Musi"), std::nullopt);
  EXPECT_EQ(Extensions::ToEnum<Channel>(""), std::nullopt);
  EXPECT_EQ(Extensions::ToEnum<Channel>(2), Channel::Vo);
  EXPECT_EQ(Extensions::ToEnum<Channel>(4), std::nullopt);
  EXPECT_EQ(Extensions::ToEnum<Shape>("rectangular"), Rectangular);
  EXPECT_EQ(Extensions::ToEnum<Shape>(5), Square);
  EXPECT_EQ(Extensions::ToEnum<Shape>(0), std::nullopt);
  EXPECT_EQ(Extensions::ToEnum<Flags>("high"), Flags::High);
  EXPECT_EQ(Extensions::ToEnum<Flags>(200), Flags::High);
  EXPECT_EQ(Extensions::ToEnum<Flags>(-56), std::nullopt);  // 200 as a signed byte is not 200
}

}  // namespace
