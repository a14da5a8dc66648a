/*
 * Runs tweens from one process-wide list. The factories reduce each kind to a begin and an apply
 * function, and Make appends the record and hands out a handle. Once per frame the hook calls
 * Step, which takes each record through delay, start, value writes and completion in Advance.
 * Cancelling only marks a record as finished; Step removes marked records after its loop, so
 * callbacks can cancel or create tweens while the list is being walked.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/tween/detail/tween_state.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Tween"};

namespace Engine {
namespace {
constexpr const char* kHookName = "Engine.Tween";
// Slack when comparing accumulated frame times with a duration, so 60 steps
// of 1/60 s finish a one-second tween on the 60th frame, not the 61st.
constexpr double kTimeSlack = 1e-6;

struct Runner {
  std::vector<std::shared_ptr<detail::TweenState>> tweens;  // creation order
  // Tween::Reset leaves this counter alone, so an id kept from before a reset does not match a
  // newer tween.
  int nextId = 1;
};

Runner& R() {
  static Runner r;
  return r;
}

// A component resolves to its GameObject's id, so cancelling the GameObject also reaches tweens
// made on its components. A component without a GameObject falls back to its own id.
int64_t OwnerIdOf(Object* o) {
  if (!o) return 0;
  if (auto* c = dynamic_cast<Component*>(o); c && c->GetGameObject()) return c->GetGameObject()->InstanceId();
  return o->InstanceId();
}

// hasTarget tells a target that has died from one that was never set; the reference alone is empty
// in both cases.
bool TargetGone(const detail::TweenState& t) { return t.hasTarget && !t.target; }

// A leg is one pass of the duration: three ping-pong round trips are 6 legs. Endless loops give
// -1, and Once ignores the loop count.
int TotalLegs(const detail::TweenState& t) {
  if (t.loops <= 0 && t.loop != detail::TweenLoop::Once) return -1;
  switch (t.loop) {
    case detail::TweenLoop::Once: return 1;
    case detail::TweenLoop::Repeat: return t.loops;
    case detail::TweenLoop::PingPong: return 2 * t.loops;
  }
  return 1;
}

// Writes the value for the current elapsed time; returns whether the last leg is over.
bool ApplyAt(detail::TweenState& t) {
  int legs = TotalLegs(t);
  double d = t.duration;
  bool done = false;
  float progress;
  int leg;
  // A zero duration jumps to the end of the last leg, which for ping-pong is the start value
  // again. An endless loop never counts as done here and writes the same value on every step.
  if (d <= 0) {
    done = legs > 0;
    leg = legs > 0 ? legs - 1 : 0;
    progress = 1;
  } else if (legs > 0 && t.elapsed >= legs * d - kTimeSlack) {
    done = true;
    leg = legs - 1;
    progress = 1;
  } else {
    // A frame that lands on a leg's end (within the slack) shows that end,
    // rather than the start of the next leg.
    double legs01 = t.elapsed / d;
    // With d = 1, elapsed 1.0 gives leg 0 at progress 1, and 1.25 gives leg 1 at 0.25. The max
    // covers elapsed 0, where the ceiling minus one would be -1.
    leg = std::max(0, static_cast<int>(std::ceil(legs01 - kTimeSlack / d)) - 1);
    progress = static_cast<float>(std::clamp(legs01 - leg, 0.0, 1.0));
  }
  // Ping-pong runs every odd leg backwards in time, so the way back mirrors the way there.
  if (t.loop == detail::TweenLoop::PingPong && leg % 2 == 1) progress = 1 - progress;
  float eased = t.Eased(progress);
  if (t.apply) t.apply(eased);
  // The setter is foreign code that may cancel the tween or destroy its target. Returning false
  // then skips onUpdate and keeps Advance from completing the tween.
  if (t.finished || TargetGone(t)) return false;
  if (t.onUpdate) t.onUpdate(eased);
  return done;
}

void Finish(detail::TweenState& t, bool callOnComplete) {
  if (t.finished) return;
  // Marked before the callback runs, so a Cancel from inside it returns early and completion
  // cannot run twice.
  t.finished = true;
  if (callOnComplete && !TargetGone(t) && t.onComplete) {
    // Moved to a local so the function stays alive while it runs, even if the callback replaces
    // onComplete through a handle.
    auto fn = std::move(t.onComplete);
    fn();
  }
}

void Advance(const std::shared_ptr<detail::TweenState>& keep, float scaled, float unscaled) {
  detail::TweenState& t = *keep;
  if (t.finished) return;
  if (TargetGone(t)) {
    t.finished = true;  // quietly: the thing it animated is gone
    return;
  }
  double dt = t.unscaled ? unscaled : scaled;
  if (!t.started) {
    t.waited += dt;
    if (t.waited + kTimeSlack < t.delay) return;
    t.started = true;
    // With a delay of 0.2 and frames of 0.15, the second frame has waited 0.3, so the tween starts
    // 0.1 in.
    t.elapsed = std::max(0.0, t.waited - t.delay);  // the rest of this frame counts
    // Runs before begin, so a change that onStart makes to the animated property is picked up as
    // the start value.
    if (t.onStart) t.onStart();
    if (t.finished || TargetGone(t)) return;
    if (t.begin) t.begin();
  } else {
    t.elapsed += dt;
  }
  if (ApplyAt(t)) Finish(t, true);
}

std::shared_ptr<detail::TweenState> Lookup(int id) {
  for (auto& t : R().tweens)
    if (t->id == id && !t->finished) return t;
  return nullptr;
}
}  // namespace

// Handle -----------------------------------------------------------------

bool TweenHandle::IsActive() const {
  auto s = Lock();
  return s && !s->finished && !TargetGone(*s);
}
void TweenHandle::Cancel() const {
  if (auto s = Lock()) Finish(*s, false);
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
  // Eased prefers a custom curve, so the curve must be cleared for the named ease to take effect.
  if (auto s = Lock()) s->ease = ease, s->curve = nullptr;
  return *this;
}
TweenHandle& TweenHandle::SetEase(std::function<float(float)> curve) {
  if (auto s = Lock()) s->curve = std::move(curve);
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Ignored once the tween has started, because elapsed was already derived from the old delay.
  if (auto s = Lock(); s && !s->started) s->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetLoopPingPong(int roundTrips) {
  if (auto s = Lock()) s->loop = detail::TweenLoop::PingPong, s->loops = roundTrips;
  return *this;
}
TweenHandle& TweenHandle::SetRepeat(int times) {
  if (auto s = Lock()) s->loop = detail::TweenLoop::Repeat, s->loops = times;
  return *this;
}
TweenHandle& TweenHandle::SetUseUnscaledTime(bool unscaled) {
  if (auto s = Lock()) s->unscaled = unscaled;
  return *this;
}
// Changes only whose lifetime ends the tween and which object Cancel matches. The begin and apply
// functions keep writing to whatever they captured.
TweenHandle& TweenHandle::SetTarget(Object* target) {
  if (auto s = Lock()) {
    s->target = target;
    s->hasTarget = target != nullptr;
    s->ownerId = OwnerIdOf(target);
  }
  return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  if (auto s = Lock()) s->onStart = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn) {
  if (auto s = Lock()) s->onUpdate = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto s = Lock()) s->onComplete = std::move(fn);
  return *this;
}

// Runner -----------------------------------------------------------------

void Tween::Install() {
  App::EnsureHook(
      FramePhase::Effects, kHookName, [] { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); }, &Tween::Reset);
}

void Tween::Reset() { R().tweens.clear(); }

TweenHandle Tween::Make(Object* target, float duration, std::function<void()> begin,
                        std::function<void(float)> apply) {
  if (!App::HasHook(kHookName)) Install();
  auto t = std::make_shared<detail::TweenState>();
  t->id = R().nextId++;
  t->target = target;
  t->hasTarget = target != nullptr;
  t->ownerId = OwnerIdOf(target);
  // NaN and infinity become 0, so such a tween completes on its first step after the delay instead
  // of running with an unusable duration.
  t->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  t->begin = std::move(begin);
  t->apply = std::move(apply);
  R().tweens.push_back(t);
  return TweenHandle(t, t->id);
}

void Tween::Step(float scaledDelta, float unscaledDelta) {
  // Tweens made during this step (by callbacks) wait for the next frame.
  size_t count = R().tweens.size();
  // Uses an index because a callback may append and reallocate the vector, and checks the size
  // again because a Reset may have emptied it.
  for (size_t i = 0; i < count && i < R().tweens.size(); ++i) {
    std::shared_ptr<detail::TweenState> keep = R().tweens[i];  // survives a Reset in a callback
    Advance(keep, scaledDelta, unscaledDelta);
  }
  std::erase_if(R().tweens, [](const auto& t) { return t->finished; });
}

void Tween::Cancel(Object* object, bool callOnComplete) {
  if (!object) return;
  int64_t owner = OwnerIdOf(object);
  // Completion callbacks may add tweens or clear the list, so the loop walks a copy.
  auto snapshot = R().tweens;
  for (auto& t : snapshot)
    if (t->ownerId == owner) Finish(*t, callOnComplete);
}

void Tween::Cancel(int id, bool callOnComplete) {
  if (auto t = Lookup(id)) Finish(*t, callOnComplete);
}

void Tween::CancelAll() {
  // Runs no callbacks, so the live list can be walked directly.
  for (auto& t : R().tweens) t->finished = true;
}

bool Tween::IsTweening(Object* object) {
  if (!object) return false;
  int64_t owner = OwnerIdOf(object);
  for (auto& t : R().tweens)
    if (t->ownerId == owner && !t->finished && !TargetGone(*t)) return true;
  return false;
}

bool Tween::IsTweening(int id) {
  auto t = Lookup(id);
  return t && !TargetGone(*t);
}

int Tween::Count() {
  int n = 0;
  // Finished records and those with a dead target can stay in the list until the next Step, so its
  // size would count too many.
  for (auto& t : R().tweens) n += !t->finished && !TargetGone(*t);
  return n;
}

// Kinds ------------------------------------------------------------------

namespace {
bool Check(GameObject* go, const char* kind) {
  if (go) return true;
  kLog.Warning(std::string(kind) + ": no object to tween");
  return false;
}
}  // namespace

// The lambdas hold a raw Transform pointer. That relies on go being the tween's target, since
// Advance tests the target before it calls begin or apply.
TweenHandle Tween::Scale(GameObject* go, Vector3 to, float duration) {
  if (!Check(go, "Scale")) return {};
  Transform* tr = go->GetTransform();
  return Property<Vector3>(
      go, [tr] { return tr->LocalScale(); }, [tr](Vector3 s) { tr->SetLocalScale(s); }, to, duration);
}

// Nothing is written until the delay is over, so the object keeps its current scale until then,
// not `from`.
TweenHandle Tween::Scale(GameObject* go, Vector3 from, Vector3 to, float duration) {
  if (!Check(go, "Scale")) return {};
  Transform* tr = go->GetTransform();
  return Property<Vector3>(go, [tr](Vector3 s) { tr->SetLocalScale(s); }, from, to, duration);
}

TweenHandle Tween::Move(GameObject* go, Vector3 to, float duration) {
  if (!Check(go, "Move")) return {};
  Transform* tr = go->GetTransform();
  return Property<Vector3>(
      go, [tr] { return tr->Position(); }, [tr](Vector3 p) { tr->SetPosition(p); }, to, duration);
}

TweenHandle Tween::MoveLocal(GameObject* go, Vector3 to, float duration) {
  if (!Check(go, "MoveLocal")) return {};
  Transform* tr = go->GetTransform();
  return Property<Vector3>(
      go, [tr] { return tr->LocalPosition(); }, [tr](Vector3 p) { tr->SetLocalPosition(p); }, to, duration);
}

namespace {
void SetLocalZ(Transform* tr, float degrees) {
  // x and y are read afresh on every step, so changes made to them elsewhere during the tween are
  // kept.
  Vector3 e = tr->LocalEulerAngles();
  tr->SetLocalEulerAngles({e.x, e.y, degrees});
}
}  // namespace

// Interpolates the plain number, not the shortest turn: from 350 to 10 it goes down through 180.
TweenHandle Tween::RotateZ(GameObject* go, float toDegrees, float duration) {
  if (!Check(go, "RotateZ")) return {};
  Transform* tr = go->GetTransform();
  return Property<float>(
      go, [tr] { return tr->LocalEulerAngles().z; }, [tr](float z) { SetLocalZ(tr, z); }, toDegrees, duration);
}

TweenHandle Tween::RotateZ(GameObject* go, float fromDegrees, float toDegrees, float duration) {
  if (!Check(go, "RotateZ")) return {};
  Transform* tr = go->GetTransform();
  return Property<float>(go, [tr](float z) { SetLocalZ(tr, z); }, fromDegrees, toDegrees, duration);
}

TweenHandle Tween::RotateAroundZ(GameObject* go, float degrees, float duration) {
  if (!Check(go, "RotateAroundZ")) return {};
  Transform* tr = go->GetTransform();
  // Shared by both lambdas: begin fills it once and apply reads it. Each step computes from this
  // start instead of adding to the last rotation, so errors do not build up, and 720 degrees
  // really makes two turns.
  auto start = std::make_shared<Quaternion>();
  return Make(
      go, duration, [tr, start] { *start = tr->LocalRotation(); },
      [tr, start, degrees](float e) { tr->SetLocalRotation(*start * Quaternion::AngleAxis(degrees * e, {0, 0, 1})); });
}

// Without a target there is no lifetime check and the owner id is 0, so these tweens are stopped
// by handle or id, or by CancelAll.
TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return Property<float>(nullptr, std::move(onUpdate), from, to, duration);
}
TweenHandle Tween::Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate) {
  return Property<Vector2>(nullptr, std::move(onUpdate), from, to, duration);
}
TweenHandle Tween::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate) {
  return Property<Vector3>(nullptr, std::move(onUpdate), from, to, duration);
}
TweenHandle Tween::Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate) {
  return Property<Color>(nullptr, std::move(onUpdate), from, to, duration);
}

TweenHandle Tween::DelayedCall(float seconds, std::function<void()> fn) {
  // Duration 0 completes in the same step in which the delay ends. Even with 0 seconds, fn waits
  // for a later Step and does not run inside this call.
  return Make(nullptr, 0, nullptr, nullptr).SetDelay(seconds).OnComplete(std::move(fn));
}

}  // namespace Engine
