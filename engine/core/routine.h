#pragma once
// Routines: C++20 coroutines that wait across frames. A component starts one
// with StartCoroutine and owns it; the scheduler resumes it in the frame loop
// (after Update for frame and time waits, at the end of the frame for
// WaitForEndOfFrame). Deactivating or destroying the owner's object stops it.
//
//   Engine::Routine Blink() {
//     co_await Engine::WaitForSeconds{0.5f};
//     co_await Engine::WaitUntil{[&] { return ready; }};
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

class Component;

namespace detail {
struct RoutineState;

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Condition, Child };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double until = 0;                 // scaled or real time, for Seconds / Realtime
  std::function<bool()> condition;  // true = resume
  std::shared_ptr<RoutineState> child;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::WaitRequest wait;
    detail::RoutineState* state = nullptr;  // set once started
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame to the caller (the scheduler).
  Handle Release() {
    Handle h = m_handle;
    m_handle = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(m_handle); }

  // co_await routine: runs it as a child of the awaiting routine's owner and
  // resumes the awaiting routine when it has finished.
  bool await_ready() const noexcept { return !m_handle; }
  bool await_suspend(std::coroutine_handle<promise_type> awaiting);
  void await_resume() const noexcept {}

 private:
  Handle m_handle;
};

// Identifies a started routine; reads as finished once it is done or stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : m_state(std::move(s)) {}
  bool IsRunning() const;
  uint64_t Id() const;
  explicit operator bool() const { return IsRunning(); }
  const std::shared_ptr<detail::RoutineState>& State() const { return m_state; }

 private:
  std::shared_ptr<detail::RoutineState> m_state;
};

namespace detail {
template <WaitKind K>
struct SimpleAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { h.promise().wait = {K, 0, {}, {}}; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame.
struct WaitForNextFrame : detail::SimpleAwaiter<detail::WaitKind::NextFrame> {};
// Resume at the end of this frame, after rendering (screen reads, saves).
struct WaitForEndOfFrame : detail::SimpleAwaiter<detail::WaitKind::EndOfFrame> {};

// Resume once this many scaled seconds have passed (never in the same frame).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// The same with real (unscaled) seconds.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Resume in the first later frame in which the condition holds (polled after Update).
//
// The condition awaiters have constructors on purpose: GCC 12 destroys the
// members of an aggregate temporary twice when it spans a co_await, which
// freed a heap-held std::function twice for `co_await WaitUntil{[&] {...}}`.
// A non-aggregate temporary is destroyed once. GCC 12 has a second fault no
// awaiter can mend: a lambda written inside the co_await whose by-value
// captures have destructors (shared_ptr, string) gets them destroyed twice.
// Capture by reference or `this` inline; for value captures, name the lambda
// first: `auto done = [job] {...}; co_await WaitUntil{done};`.
struct WaitUntil {
  WaitUntil() = default;  // no condition: resumes in the next frame
  WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  // Copies the condition into the routine, so the awaiter may die (or be
  // awaited again) without touching what the scheduler polls.
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().wait = {detail::WaitKind::Condition, 0, condition, {}};
  }
  void await_resume() const noexcept {}
};

// Resume in the first later frame in which the condition no longer holds.
struct WaitWhile {
  WaitWhile() = default;  // no condition: resumes in the next frame
  WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    std::function<bool()> wait;
    if (condition) wait = [c = condition] { return !c(); };
    h.promise().wait = {detail::WaitKind::Condition, 0, std::move(wait), {}};
  }
  void await_resume() const noexcept {}
};

}  // namespace Engine
