/*
 * Walks and prunes scene hierarchies and does small conversions on numbers, colours and vectors,
 * keeping no state between calls. The child helpers read the transform's child list and answer a
 * null argument with an empty or null result. Both recursive searches run through one pre-order
 * template and differ only in the predicate they pass. The index logger at the end serves the
 * bounds check of the list templates in the header.
 */
#include "utilities/extensions.h"

#include <cmath>
#include <limits>

#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Extensions"};

namespace Fernhall {

using Engine::GameObject;
using Engine::Transform;

std::vector<GameObject*> Extensions::GetChildren(const GameObject* sceneObject) {
  std::vector<GameObject*> out;
  if (!sceneObject) return out;
  Transform* t = sceneObject->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) out.push_back(t->GetChild(i)->GetGameObject());
  return out;
}

GameObject* Extensions::GetChildFirst(const GameObject* sceneObject) {
  if (!sceneObject || sceneObject->GetTransform()->ChildCount() == 0) return nullptr;
  return sceneObject->GetTransform()->GetChild(0)->GetGameObject();
}

Transform* Extensions::RemoveAllChildren(Transform* transform, bool useImmediate) {
  if (!transform) return transform;
  // Collected first: immediate destruction shrinks the child list as it goes.
  std::vector<Engine::Ref<GameObject>> children;
  // Walks from the last index down, so three children are destroyed in the order 2, 1, 0.
  for (int i = transform->ChildCount() - 1; i >= 0; --i) children.emplace_back(transform->GetChild(i)->GetGameObject());
  for (auto& child : children) {
    if (!child) continue;
    if (useImmediate)
      Engine::DestroyImmediate(child.Get());
    else
      Engine::Destroy(child.Get());
  }
  return transform;
}

template <class Matches>
static Transform* SearchPreOrder(const Transform* trm, const Matches& matches) {
  if (!trm) return nullptr;
  for (int i = 0; i < trm->ChildCount(); ++i) {
    Transform* child = trm->GetChild(i);
    // A child is compared before its own subtree, and that subtree before the next sibling. With A
    // holding B, followed by C, the order is A, B, C, so a deep match under A wins over C itself.
    if (matches(*child->GetGameObject())) return child;
    if (child->ChildCount() > 0)
      if (Transform* found = SearchPreOrder(child, matches)) return found;
  }
  return nullptr;
}

Transform* Extensions::FindChildRecursive(const Transform* trm, const std::string& name) {
  return SearchPreOrder(trm, [&](const GameObject& g) { return g.Name() == name; });
}

Transform* Extensions::FindChildWithTag(const Transform* trm, const std::string& tag) {
  return SearchPreOrder(trm, [&](const GameObject& g) { return g.Tag() == tag; });
}

int Extensions::ToInt(float value) {
  // A float outside the int range has no defined conversion in C++.
  if (std::isnan(value)) return 0;
  // 2147483648 is 2^31, which a float holds exactly, while the largest int is not representable
  // and would round up to it. The largest float below, 2147483520, still converts normally.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int Extensions::Clamp(int value, int lowerBound, int upperBound) {
  // The upper bound is applied last and wins when the bounds are crossed: Clamp(5, 10, 3) gives 3.
  return std::min(std::max(value, lowerBound), upperBound);
}

float Extensions::Clamp(float value, float lowerBound, float upperBound) {
  // The lower bound is tested first, so crossed bounds behave unlike the int overload: Clamp(5,
  // 10, 3) gives 10 here. NaN fails both tests and is returned as it came.
  if (value < lowerBound) return lowerBound;
  if (value > upperBound) return upperBound;
  return value;
}

bool Extensions::AlmostEquals(float float1, float float2, float precision) {
  float difference = std::fabs(float1 - float2);
  // Inclusive, so a precision of 0 still accepts equal values; a NaN on either side gives false.
  return difference <= precision;
}

Engine::Color Extensions::AdjustR(Engine::Color c, float value) {
  c.r = value;
  return c;
}
Engine::Color Extensions::AdjustG(Engine::Color c, float value) {
  c.g = value;
  return c;
}
Engine::Color Extensions::AdjustB(Engine::Color c, float value) {
  c.b = value;
  return c;
}
Engine::Color Extensions::AdjustA(Engine::Color c, float value) {
  c.a = value;
  return c;
}
Engine::Vector3 Extensions::AdjustX(Engine::Vector3 v, float value) {
  v.x = value;
  return v;
}
Engine::Vector3 Extensions::AdjustY(Engine::Vector3 v, float value) {
  v.y = value;
  return v;
}
Engine::Vector3 Extensions::AdjustZ(Engine::Vector3 v, float value) {
  v.z = value;
  return v;
}
Engine::Vector2 Extensions::AdjustX(Engine::Vector2 v, float value) {
  v.x = value;
  return v;
}
Engine::Vector2 Extensions::AdjustY(Engine::Vector2 v, float value) {
  v.y = value;
  return v;
}

void Extensions::LogIndexOutOfRange(const char* op, int index, int count) {
  kLog.Error(std::string(op) + ": index " + std::to_string(index) + " is outside the list of " +
             std::to_string(count));
}

}  // namespace Fernhall
