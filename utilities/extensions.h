#pragma once
// Fernhall::Extensions: stateless helpers for scene objects, numbers,
// colours, vectors, lists and enumerations. Main thread only (scene objects
// and the engine's random generator belong to it). Lists are std::vector;
// "none" for an array is a null pointer.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "utilities/detail/enum_names.h"

namespace Engine {
class Animator;
}

namespace Fernhall {

class Extensions {
 public:
  class JsonHelper;  // utilities/json_helper.h

  // ---- scene objects -------------------------------------------------------
  // The direct children, in order.
  static std::vector<Engine::GameObject*> GetChildren(const Engine::GameObject* sceneObject);
  // For each direct child in order, its component of type T (none when it has none).
  template <class T>
  static std::vector<T*> GetChildrenComponent(const Engine::GameObject* sceneObject) {
    std::vector<T*> out;
    for (Engine::GameObject* child : GetChildren(sceneObject)) out.push_back(child->GetComponent<T>());
    return out;
  }
  // The first direct child (callers make sure there is one; none otherwise).
  static Engine::GameObject* GetChildFirst(const Engine::GameObject* sceneObject);
  // Destroys every direct child, last first: at once, or at the end of the frame.
  static Engine::Transform* RemoveAllChildren(Engine::Transform* transform, bool useImmediate);
  // Pre-order search below trm (trm itself is not compared): name, or tag, equal exactly.
  static Engine::Transform* FindChildRecursive(const Engine::Transform* trm, const std::string& name);
  static Engine::Transform* FindChildWithTag(const Engine::Transform* trm, const std::string& tag);

  // ---- numbers -------------------------------------------------------------
  // Truncated toward zero; values beyond the int range saturate and NaN gives 0.
  static int ToInt(float value);
  static int Clamp(int value, int lowerBound, int upperBound);
  static float Clamp(float value, float lowerBound, float upperBound);
  // |float1 - float2| <= precision, in single precision.
  static bool AlmostEquals(float float1, float float2, float precision);

  // ---- colours and vectors: a copy with one channel or component replaced ----
  static Engine::Color AdjustR(Engine::Color c, float value);
  static Engine::Color AdjustG(Engine::Color c, float value);
  static Engine::Color AdjustB(Engine::Color c, float value);
  static Engine::Color AdjustA(Engine::Color c, float value);
  static Engine::Vector3 AdjustX(Engine::Vector3 v, float value);
  static Engine::Vector3 AdjustY(Engine::Vector3 v, float value);
  static Engine::Vector3 AdjustZ(Engine::Vector3 v, float value);
  static Engine::Vector2 AdjustX(Engine::Vector2 v, float value);
  static Engine::Vector2 AdjustY(Engine::Vector2 v, float value);

  // ---- lists ------------------------------------------------------------------
  // Forward Fisher-Yates in place: for i = 0 .. n-2, swap i with Range(i, n).
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    for (int i = 0; i + 1 < n; ++i) {
      int j = Engine::Random::Range(i, n);
      std::swap(list[i], list[j]);
    }
  }
  template <class T>
  static std::vector<T> Clone(const std::vector<T>& list) {
    return list;
  }
  // A uniformly drawn element; the list must not be empty (an empty one logs and gives T{}).
  template <class T>
  static T Random(const std::vector<T>& list) {
    MFN_ERR_FAIL_COND_V(list.empty(), T{}, kExtensionsLog, "Random: the list is empty");
    return list[RandomIndex(list)];
  }
  // A uniformly drawn index, 0 for an empty list.
  template <class T>
  static int RandomIndex(const std::vector<T>& list) {
    return Engine::Random::Range(0, static_cast<int>(list.size()));
  }
  // True for the same array; false when either is none or the sizes differ;
  // otherwise whether every pair at the same index is equal.
  template <class T>
  static bool ArrayEqual(const std::vector<T>* a, const std::vector<T>* b) {
    if (a == b) return true;
    if (!a || !b || a->size() != b->size()) return false;
    for (size_t i = 0; i < a->size(); ++i)
      if (!((*a)[i] == (*b)[i])) return false;
    return true;
  }
  // The same for two-dimensional arrays (rows of equal length); differing dimensions are not equal.
  template <class T>
  static bool NestedArrayEqual(const std::vector<std::vector<T>>* a, const std::vector<std::vector<T>>* b) {
    if (a == b) return true;
    if (!a || !b || a->size() != b->size()) return false;
    for (size_t i = 0; i < a->size(); ++i)
      if (!ArrayEqual(&(*a)[i], &(*b)[i])) return false;
    return true;
  }
  // Exchanges two elements; an index outside the list logs and changes nothing.
  template <class T>
  static void Swap(std::vector<T>& list, int firstIndex, int secondIndex) {
    if (!InRange(list, firstIndex, "Swap") || !InRange(list, secondIndex, "Swap")) return;
    if (firstIndex != secondIndex) std::swap(list[firstIndex], list[secondIndex]);
  }
  // Cuts a longer list to `size`; fills a shorter one up with copies of `element`.
  template <class T>
  static void Resize(std::vector<T>& list, int size, const T& element) {
    size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    if (list.size() > n) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(n), list.end());
      return;
    }
    list.reserve(n);
    while (list.size() < n) list.push_back(element);
  }
  template <class T>
  static void MoveItemAtIndexToFront(std::vector<T>& list, int index) {
    if (!InRange(list, index, "MoveItemAtIndexToFront")) return;
    T item = std::move(list[index]);
    list.erase(list.begin() + index);
    list.insert(list.begin(), std::move(item));
  }

  // ---- animators and enumerations -------------------------------------------------
  // Whether the animator has a parameter of that name (false for none).
  template <class AnimatorT = Engine::Animator>
  static bool ContainsParam(const AnimatorT* anim, const std::string& paramName) {
    return anim && anim->HasParameter(paramName);
  }
  // The member named `value`, ignoring case; none (an error for the caller) when no member has that name.
  template <class T>
  static std::optional<T> ToEnum(std::string_view value) {
    return detail::EnumFromName<T>(value);
  }
  // The member with that number; none when no member has it.
  template <class T>
  static std::optional<T> ToEnum(int value) {
    if (detail::EnumName<T>(value).empty()) return std::nullopt;
    return static_cast<T>(value);
  }

 private:
  static constexpr Engine::LogTag kExtensionsLog{"Extensions"};
  template <class T>
  static bool InRange(const std::vector<T>& list, int index, const char* op) {
    if (index >= 0 && index < static_cast<int>(list.size())) return true;
    LogIndexOutOfRange(op, index, static_cast<int>(list.size()));
    return false;
  }
  static void LogIndexOutOfRange(const char* op, int index, int count);
};

}  // namespace Fernhall
