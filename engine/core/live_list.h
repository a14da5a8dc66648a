#pragma once
// LiveList<T>: the process-wide list of one component type's live instances
// (enabled canvases, raycasters, playing animators, ...), in the order they
// were added. It holds weak references, so an instance destroyed without
// removing itself reads as gone instead of dangling; App::Reset empties it.
// Define one as a function-local static so it exists before first use.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/object.h"

namespace Engine {

template <class T>
class LiveList {
 public:
  // `name` names the reset step that empties the list between runs.
  explicit LiveList(const std::string& name) {
    App::AddResetHook(name, [this] { m_items.clear(); });
  }
  LiveList(const LiveList&) = delete;
  LiveList& operator=(const LiveList&) = delete;

  // Adds `item` at the end unless it is already listed.
  void Add(T* item) {
    if (!Contains(item)) m_items.emplace_back(item);
  }
  // Lists `item` last (the most recent), whether or not it was listed.
  void MoveToBack(T* item) {
    Remove(item);
    m_items.emplace_back(item);
  }
  void Remove(const T* item) {
    std::erase_if(m_items, [item](const Ref<T>& r) { return !r || r.Get() == item; });
  }
  bool Contains(const T* item) const {
    return std::any_of(m_items.begin(), m_items.end(), [item](const Ref<T>& r) { return r.Get() == item; });
  }
  // The live items, oldest first; destroyed ones are dropped on the way.
  std::vector<T*> Items() {
    Prune();
    std::vector<T*> out;
    out.reserve(m_items.size());
    for (auto& r : m_items) out.push_back(r.Get());
    return out;
  }
  // Calls f(T&) for each live item over a snapshot, so f may add, remove or
  // destroy items (a destroyed one is skipped).
  template <class F>
  void ForEach(F&& f) {
    std::vector<Ref<T>> snapshot = m_items;
    for (auto& r : snapshot)
      if (T* item = r.Get()) f(*item);
    Prune();
  }
  // The item added last that is still alive, or none.
  T* Last() {
    Prune();
    return m_items.empty() ? nullptr : m_items.back().Get();
  }

 private:
  void Prune() {
    std::erase_if(m_items, [](const Ref<T>& r) { return !r; });
  }
  std::vector<Ref<T>> m_items;
};

}  // namespace Engine
