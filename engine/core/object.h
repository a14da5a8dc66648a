#pragma once
// Object: the base of every engine object, with a process-unique instance id
// and a life token that weak references read. Ref<T>: a weak reference that
// reads as none once its target is destroyed, exactly like a missing setting.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

namespace detail {
struct Life {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int64_t InstanceId() const { return m_instanceId; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  bool IsAlive() const { return m_life->alive; }
  const std::shared_ptr<detail::Life>& LifeToken() const { return m_life; }

 protected:
  // Weak references read as none from here on.
  void MarkDestroyed() { m_life->alive = false; }

 private:
  int64_t m_instanceId;
  std::string m_name;
  std::shared_ptr<detail::Life> m_life;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : m_ptr(target) {
    if (target) m_life = static_cast<const Object*>(target)->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return m_life && m_life->alive ? m_ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    m_life.reset();
    m_ptr = nullptr;
  }

 private:
  std::shared_ptr<detail::Life> m_life;
  T* m_ptr = nullptr;
};

}  // namespace Engine
