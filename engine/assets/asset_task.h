#pragma once
// AssetTask: a C++20 coroutine for asynchronous bodies of asset operations.
// It starts at once (runs inside the call up to its first wait) and may
// `co_await` any asset loader handle: the body resumes on the main thread
// when that operation completes (or is destroyed), or goes straight on when
// it is already done or invalid. An exception that escapes the body ends
// the task and is kept for its owner (Exception()). Destroying the task while
// its body runs (from a callback the body called) lets the body run on to its
// next wait, where the frame is then destroyed.
//
//   Engine::AssetTask Body() {
//     auto locations = Engine::AssetLoader::LoadResourceLocationsAsync("ui");
//     co_await locations;
//     ...
//   }
#include <coroutine>
#include <exception>
#include <functional>

#include "engine/assets/async_operation.h"

namespace Engine {

class AssetTask {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Waits for one operation; unsubscribes itself if the task is destroyed first.
  struct HandleAwaiter {
    AsyncOperationHandle handle;
    AsyncOperationHandle::CallbackId completedId = 0;
    AsyncOperationHandle::CallbackId destroyedId = 0;

    explicit HandleAwaiter(AsyncOperationHandle h) : handle(std::move(h)) {}
    HandleAwaiter(const HandleAwaiter&) = delete;
    HandleAwaiter& operator=(const HandleAwaiter&) = delete;
    ~HandleAwaiter() { Unsubscribe(); }
    bool await_ready() const { return !handle.IsValid() || handle.IsDone(); }
    void await_suspend(Handle coroutine);
    void await_resume() { Unsubscribe(); }
    void Unsubscribe();
  };

  struct promise_type {
    std::exception_ptr exception;
    bool done = false;
    bool running = true;     // the body is executing (not suspended)
    bool abandoned = false;  // the task was destroyed while the body ran
    std::function<void()> onDone;

    AssetTask get_return_object() { return AssetTask(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      // The owner may destroy the task from onDone: the frame is suspended here.
      void await_suspend(Handle h) noexcept {
        auto& p = h.promise();
        p.done = true;
        p.running = false;
        if (p.abandoned) {
          h.destroy();
          return;
        }
        if (p.onDone) {
          auto fn = std::move(p.onDone);
          fn();
        }
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
    HandleAwaiter await_transform(const AsyncOperationHandle& h) { return HandleAwaiter(h); }
  };

  AssetTask() = default;
  AssetTask(AssetTask&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
  AssetTask& operator=(AssetTask&& o) noexcept {
    if (this != &o) {
      Drop();
      m_handle = o.m_handle;
      o.m_handle = {};
    }
    return *this;
  }
  AssetTask(const AssetTask&) = delete;
  ~AssetTask() { Drop(); }

  bool Valid() const { return static_cast<bool>(m_handle); }
  bool IsDone() const { return m_handle && m_handle.promise().done; }
  std::exception_ptr Exception() const { return m_handle ? m_handle.promise().exception : nullptr; }
  // `fn` runs when the body ends; at once when it already has.
  void OnDone(std::function<void()> fn) {
    if (!m_handle) return;
    if (m_handle.promise().done)
      fn();
    else
      m_handle.promise().onDone = std::move(fn);
  }

 private:
  explicit AssetTask(Handle h) : m_handle(h) {}
  void Drop() {
    if (!m_handle) return;
    if (m_handle.promise().running)
      m_handle.promise().abandoned = true;  // destroyed at its next suspension
    else
      m_handle.destroy();
    m_handle = {};
  }
  Handle m_handle;
};

}  // namespace Engine
