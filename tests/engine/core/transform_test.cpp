/*
 * Checks how local position, rotation and scale combine into world values, how reparenting and
 * sibling order behave, and how component searches walk the hierarchy. The numeric tests share a
 * parent that is moved, turned and scaled at once, so applying these steps in the wrong order
 * gives a visibly different result. The search tests build one small tree and run it through a
 * table of cases, with and without inactive objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

// Compares each axis on its own, with the label telling which value failed.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class Transforms : public EngineTest {
 protected:
  // parent at (10, 0, 0), turned 90 degrees about z, scaled 2.
  Transform* MakeParent() {
    Transform* p = GameObject::Create("parent")->GetTransform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 2});
    return p;
  }
};

TEST_F(Transforms, WorldValuesComposeThroughParents) {
  Transform* parent = MakeParent();
  Transform* child = GameObject::Create("child", parent)->GetTransform();
  child->SetLocalPosition({1, 0, 0});
  child->SetLocalEulerAngles({0, 0, 45});
  Transform* grandchild = GameObject::Create("grandchild", child)->GetTransform();
  grandchild->SetLocalPosition({0, 1, 0});
  grandchild->SetLocalScale({0.5f, 0.5f, 1});

  // (1,0,0) is scaled to (2,0,0), turned by 90 degrees to (0,2,0), then moved by the parent's
  // (10,0,0).
  ExpectNear(child->Position(), {10, 2, 0}, "child position");
  EXPECT_NEAR(child->EulerAngles().z, 135.0f, 1e-3f);
  ExpectNear(child->LossyScale(), {2, 2, 2}, "child scale");
  // Scales multiply per axis: 2 x 0.5 = 1 for x and y, 2 x 1 = 2 for z.
  ExpectNear(grandchild->LossyScale(), {1, 1, 2}, "grandchild scale");
  // (0,1) turned by 135 degrees, scaled by 2, from the child's world position.
  float s = 2.0f * 0.70710678f;
  ExpectNear(grandchild->Position(), {10 - s, 2 - s, 0}, "grandchild position");
  // The point is the grandchild's local position, so both routes to world space must agree, and
  // the inverse must lead back.
  ExpectNear(child->TransformPoint({0, 1, 0}), grandchild->Position(), "TransformPoint");
  ExpectNear(child->InverseTransformPoint(grandchild->Position()), {0, 1, 0}, "InverseTransformPoint");

  // Takes a world position, so the local one has to be worked out through two turned and scaled
  // parents.
  grandchild->SetPosition({0, 0, 0});
  ExpectNear(grandchild->Position(), {0, 0, 0}, "SetPosition");
  child->SetRotation(Quaternion::Euler(0, 0, 30));
  EXPECT_NEAR(child->EulerAngles().z, 30.0f, 1e-3f);
  // 30 in the world under a parent at 90 is -60, reported as 300 because angles are given as
  // positive values.
  EXPECT_NEAR(child->LocalEulerAngles().z, 300.0f, 1e-3f);
}

TEST_F(Transforms, SetParentKeepsWorldValuesOrLocalValues) {
  for (bool worldPositionStays : {true, false}) {
    SCOPED_TRACE(worldPositionStays ? "world stays" : "local stays");
    Transform* parent = MakeParent();
    Transform* t = GameObject::Create("moving")->GetTransform();
    t->SetLocalPosition({12, 4, 0});
    t->SetLocalEulerAngles({0, 0, 90});
    t->SetLocalScale({4, 4, 4});
    t->SetParent(parent, worldPositionStays);
    EXPECT_EQ(t->Parent(), parent);
    if (worldPositionStays) {
      ExpectNear(t->Position(), {12, 4, 0}, "world position");
      // The world offset from the parent is (2,4,0). Turned back by 90 degrees it is (4,-2,0), and
      // divided by the scale of 2 it is (2,-1,0).
      ExpectNear(t->LocalPosition(), {2, -1, 0}, "local position");
      EXPECT_NEAR(t->LocalEulerAngles().z, 0.0f, 1e-3f);
      // 4 in the world divided by the parent's 2.
      ExpectNear(t->LocalScale(), {2, 2, 2}, "local scale");
    } else {
      ExpectNear(t->LocalPosition(), {12, 4, 0}, "local position");
      // The unchanged local (12,4,0) is doubled to (24,8,0), turned to (-8,24,0) and moved by 10
      // along x.
      ExpectNear(t->Position(), {10 - 8, 24, 0}, "world position");
      ExpectNear(t->LossyScale(), {8, 8, 8}, "world scale");
    }
    // Back to the scene roots.
    Vector3 world = t->Position();
    // The second argument is left out, and the check below shows that the default keeps world
    // values.
    t->SetParent(nullptr);
    EXPECT_EQ(t->Parent(), nullptr);
    ExpectNear(t->Position(), world, "unparented");
    EXPECT_EQ(t->GetGameObject()->GetScene(), SceneManager::GetActiveScene());
  }
}

TEST_F(Transforms, ParentingUnderOwnDescendantIsRefused) {
  LogCapture log;
  Transform* a = GameObject::Create("a")->GetTransform();
  Transform* b = GameObject::Create("b", a)->GetTransform();
  // Accepting this would close a loop, and a walk up the parents would never reach a root.
  a->SetParent(b);
  // An object counts as its own descendant here, so the same error names it twice.
  a->SetParent(a);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Transform] Cannot parent 'a' under its own descendant 'b'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Transform] Cannot parent 'a' under its own descendant 'a'"), 1);
}

// Joins the children's names in sibling order, so a whole ordering can be compared as one string.
std::string ChildNames(Transform* t) {
  std::string out;
  for (int i = 0; i < t->ChildCount(); ++i) out += t->GetChild(i)->GetGameObject()->Name();
  return out;
}

TEST_F(Transforms, SiblingOrderAmongChildrenAndAmongSceneRoots) {
  Transform* p = GameObject::Create("p")->GetTransform();
  Transform* a = GameObject::Create("a", p)->GetTransform();
  Transform* b = GameObject::Create("b", p)->GetTransform();
  Transform* c = GameObject::Create("c", p)->GetTransform();
  EXPECT_EQ(ChildNames(p), "abc");
  EXPECT_EQ(b->SiblingIndex(), 1);
  c->SetAsFirstSibling();
  // Moving a child shifts the others without changing their order among themselves.
  EXPECT_EQ(ChildNames(p), "cab");
  c->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(ChildNames(p), "abc");
  a->SetAsLastSibling();
  EXPECT_EQ(ChildNames(p), "bca");
  EXPECT_EQ(p->Find("c"), c);
  EXPECT_EQ(p->Find("zz"), nullptr);
  // An index past the end or below zero gives null, unlike SetSiblingIndex, which clamps.
  EXPECT_EQ(p->GetChild(3), nullptr);
  EXPECT_EQ(p->GetChild(-1), nullptr);

  Transform* q = GameObject::Create("q")->GetTransform();
  // Roots have sibling indices too: p was created first and has 0, so q has 1.
  EXPECT_EQ(q->SiblingIndex(), 1);
  q->SetAsFirstSibling();
  EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().front(), q->GetGameObject());
  // Reparenting appends as the last child.
  q->SetParent(p);
  // p already has three children at 0 to 2, so the new one gets 3.
  EXPECT_EQ(q->SiblingIndex(), 3);
  EXPECT_TRUE(q->IsChildOf(p));
  EXPECT_EQ(q->Root(), p);
}

TEST_F(Transforms, ReparentingUnderAnInactiveParentDisablesAndBack) {
  struct Flag : Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  auto* hidden = GameObject::CreateInactive("hidden");
  auto* go = GameObject::Create("go");
  // Adding the component to an active object enables it at once, which is the first of the two
  // enables counted below.
  auto* flag = go->AddComponent<Flag>();
  go->GetTransform()->SetParent(hidden->GetTransform());
  // The object's own active flag was not touched; it is inactive only through its new parent.
  EXPECT_FALSE(go->ActiveInHierarchy());
  EXPECT_EQ(flag->disables, 1);
  go->GetTransform()->SetParent(nullptr);
  EXPECT_TRUE(go->ActiveInHierarchy());
  // One enable from being added and one from returning to the active roots.
  EXPECT_EQ(flag->enables, 2);
}

// ---- component queries over the hierarchy ------------------------------------------

struct Marker : Component {
  explicit Marker(std::string n) : name(std::move(n)) {}
  std::string name;
};

struct QueryCase {
  const char* name;
  bool inParent;         // GetComponentInParent from the leaf, else GetComponentInChildren from the root
  bool includeInactive;
  const char* expected;  // marker name found, "" for none
};

class HierarchyQuery : public EngineTest, public ::testing::WithParamInterface<QueryCase> {};

// root (no marker)
//   off (inactive, marker "off")
//     leaf (marker only when asked)
//   on (marker "on")
TEST_P(HierarchyQuery, FindsTheNearestMatchingComponent) {
  // The leaf carries no marker, so a search upwards from it has to climb to its parent.
  const auto& c = GetParam();
  auto* root = GameObject::Create("root");
  auto* off = GameObject::Create("off", root->GetTransform());
  off->AddComponent<Marker>("off");
  auto* leaf = GameObject::Create("leaf", off->GetTransform());
  GameObject::Create("on", root->GetTransform())->AddComponent<Marker>("on");
  // Switched off only after the tree is complete, which makes the leaf inactive through its parent
  // as well.
  off->SetActive(false);
  Marker* found = c.inParent ? leaf->GetComponentInParent<Marker>(c.includeInactive)
                             : root->GetComponentInChildren<Marker>(c.includeInactive);
  // A search that finds nothing becomes an empty string, matching the table; no marker has an
  // empty name.
  EXPECT_EQ(found ? found->name : std::string(), c.expected);
}

// With inactive objects included, the search from the root meets "off" before "on", because
// children are visited in sibling order. Case names become part of the test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HierarchyQuery,
    ::testing::Values(QueryCase{"children_skip_inactive", false, false, "on"},
                      QueryCase{"children_include_inactive_in_preorder", false, true, "off"},
                      QueryCase{"parent_of_inactive_leaf_finds_none", true, false, ""},
                      QueryCase{"parent_include_inactive", true, true, "off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, ComponentQueriesIncludeTheObjectItselfAndListAll) {
  auto* root = GameObject::Create("root");
  root->AddComponent<Marker>("root");
  auto* kid = GameObject::Create("kid", root->GetTransform());
  kid->AddComponent<Marker>("kid1");
  kid->AddComponent<Marker>("kid2");
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->name, "root");
  // Two markers sit on the same object; the one added first is returned.
  EXPECT_EQ(kid->GetComponentInParent<Marker>()->name, "kid1");
  std::vector<std::string> names;
  for (auto* m : root->GetComponentsInChildren<Marker>()) names.push_back(m->name);
  // The object itself comes first, then its child's components in the order they were added.
  EXPECT_EQ(names, (std::vector<std::string>{"root", "kid1", "kid2"}));
  EXPECT_EQ(kid->GetComponents<Marker>().size(), 2u);
  EXPECT_EQ(FindObjectOfType<Marker>()->name, "root");
}

}  // namespace
