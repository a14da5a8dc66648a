#pragma once
// Event<Args...>: a list of handlers raised in subscription order. A handler
// may unsubscribe itself (or others) or subscribe new ones during a raise;
// removed handlers are not called again, new ones wait for the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Id Subscribe(Handler handler) {
    Id id = ++m_nextId;
    m_handlers.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
    return id;
  }
  void Unsubscribe(Id id) {
    for (auto& e : m_handlers)
      if (e->id == id) e->live = false;
    std::erase_if(m_handlers, [id](const auto& e) { return e->id == id; });
  }
  void Clear() {
    for (auto& e : m_handlers) e->live = false;
    m_handlers.clear();
  }
  bool HasListeners() const { return !m_handlers.empty(); }
  int ListenerCount() const { return static_cast<int>(m_handlers.size()); }

  void Raise(Args... args) {
    auto snapshot = m_handlers;
    for (auto& e : snapshot)
      if (e->live) e->handler(args...);
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Entry {
    Id id;
    Handler handler;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> m_handlers;
  Id m_nextId = 0;
};

}  // namespace Engine
