/*
 * Runs each animator's state machine once per frame from a hook in the effects phase. OnEnable
 * puts the animator on a shared live list and enters the default state; StepAll then calls Step on
 * the active ones. Step tries the transitions, advances the clip time, applies the pose, and
 * raises events and the end of the clip. Callbacks may destroy the animator or change its state,
 * so Step and FireEvents check for both after such calls before they touch members again.
 */
#include "engine/fx/animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Animator"};

namespace Engine {
namespace {
constexpr const char* kHookName = "Engine.Animators";
// Frame steps that add up to a clip's length (within this) reach its end on that frame.
constexpr float kTimeSlack = 1e-5f;

LiveList<Animator>& Active() {
  static LiveList<Animator> list(kHookName);
  return list;
}

void StepAll() {
  Active().ForEach([](Animator& a) {
    if (a.IsActiveAndEnabled()) a.Step(a.UsesUnscaledTime() ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  });
}

// Resolves "a/b/c" below `root`; none when a name is missing.
GameObject* FindPath(GameObject* root, const std::string& path) {
  // An empty path means the animator's own object. Otherwise each part is looked up among the
  // direct children of the one before, and the first name not found ends the walk with null.
  if (path.empty()) return root;
  Transform* t = root->GetTransform();
  std::stringstream ss(path);
  std::string part;
  while (t && std::getline(ss, part, '/')) t = t->Find(part);
  return t ? t->GetGameObject() : nullptr;
}

}  // namespace

void Animator::Install() {
  App::EnsureHook(FramePhase::Effects, kHookName, StepAll);
  Active();
}

void Animator::AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue) {
  // Bools and triggers are stored as 0 or 1, so a default of 5 becomes 1, and a trigger with a
  // non-zero default starts out set.
  if (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger)
    defaultValue = defaultValue != 0 ? 1.0f : 0.0f;
  m_parameters[name] = Parameter{type, defaultValue};
}

bool Animator::HasParameter(const std::string& name) const { return m_parameters.count(name) > 0; }

Animator::Parameter* Animator::Find(const std::string& name, const char* op) {
  // The cast is sound because this overload runs on a non-const animator; both overloads share one
  // lookup and one warning.
  return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(name, op));
}

const Animator::Parameter* Animator::Find(const std::string& name, const char* op) const {
  auto it = m_parameters.find(name);
  if (it != m_parameters.end()) return &it->second;
  kLog.Warning(std::string(op) + ": parameter '" + name + "' does not exist on '" +
               (GetGameObject() ? GetGameObject()->Name() : std::string("?")) + "'");
  return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
  if (Parameter* p = Find(name, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Parameter* p = Find(name, "ResetTrigger")) p->value = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Parameter* p = Find(name, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  const Parameter* p = Find(name, "GetBool");
  return p && p->value != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Parameter* p = Find(name, "SetFloat")) p->value = value;
}
float Animator::GetFloat(const std::string& name) const {
  const Parameter* p = Find(name, "GetFloat");
  return p ? p->value : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Parameter* p = Find(name, "SetInteger")) p->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const Parameter* p = Find(name, "GetInteger");
  return p ? static_cast<int>(p->value) : 0;
}

void Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
  // Only the first state becomes the default. Adding a name again replaces its clip and leaves the
  // default alone.
  if (m_states.empty()) m_default = name;
  m_states[name] = State{std::move(clip)};
  // An animator enabled before it had states found no default to enter in OnEnable, so the first
  // state added starts it here.
  if (m_current.empty() && IsActiveAndEnabled()) Enter(m_default);
}

bool Animator::HasState(const std::string& name) const { return m_states.count(name) > 0; }

void Animator::AddTransition(AnimatorTransition transition) {
  // An unknown parameter draws a warning, but the transition is still stored. ConditionsHold
  // rejects it until the parameter is added.
  for (const auto& c : transition.conditions)
    if (!HasParameter(c.parameter)) kLog.Warning("AddTransition: parameter '" + c.parameter + "' does not exist");
  m_transitions.push_back(std::move(transition));
}

void Animator::AddTriggerTransition(const std::string& from, const std::string& to, const std::string& trigger) {
  AddTransition({from, to, {{trigger, AnimatorCondition::Mode::If, 0}}, false});
}

void Animator::Play(const std::string& state) {
  MFN_WARN_FAIL_COND(!HasState(state), kLog, "Play: state '" + state + "' does not exist");
  Enter(state);
}

float Animator::NormalizedTime() const {
  auto it = m_states.find(m_current);
  // A state without a clip, or with one of zero length, reports 0, which also avoids a division by
  // zero. Half a second into a 2 s clip gives 0.25.
  if (it == m_states.end() || !it->second.clip || it->second.clip->Length() <= 0) return 0;
  return m_stateTime / it->second.clip->Length();
}

void Animator::OnEnable() {
  Install();
  Active().Add(this);
  // Re-activation starts from the default state, as a freshly shown object should.
  if (!m_default.empty()) Enter(m_default);
}

void Animator::OnDisable() {
  Active().Remove(this);
}

// Resets the time and the end flag before the pose is applied, so the state's first pose shows at
// once, even when the state entered is the current one. Track setters and the per-frame callback
// run inside this call.
void Animator::Enter(const std::string& state) {
  m_current = state;
  m_stateTime = 0;
  m_endRaised = false;
  ApplyPose();
}

// Conditions are joined by "and", so an empty list holds. Numbers are compared exactly as floats,
// integers included.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    auto it = m_parameters.find(c.parameter);
    if (it == m_parameters.end()) return false;
    float v = it->second.value;
    using M = AnimatorCondition::Mode;
    bool ok = false;
    switch (c.mode) {
      case M::If: ok = v != 0; break;
      case M::IfNot: ok = v == 0; break;
      case M::Greater: ok = v > c.threshold; break;
      case M::Less: ok = v < c.threshold; break;
      case M::Equals: ok = v == c.threshold; break;
      case M::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Triggers are one-shot: the transition that uses one consumes it.
void Animator::Consume(const AnimatorTransition& t) {
  for (const auto& c : t.conditions) {
    auto it = m_parameters.find(c.parameter);
    if (it != m_parameters.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
  }
}

// Takes the first transition that qualifies, so the order of adding is the priority, and at most
// one fires per call.
bool Animator::TryTransitions(bool clipEnded) {
  for (const auto& t : m_transitions) {
    // A transition from any state skips its own target, or it could re-enter that state while its
    // conditions hold. One that names its source may lead back to the same state and restarts it.
    bool fromOk = t.from.empty() ? t.to != m_current : t.from == m_current;
    if (!fromOk || (t.hasExitTime && !clipEnded) || !HasState(t.to)) continue;
    if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
    if (!ConditionsHold(t)) continue;
    // Triggers are cleared before Enter because the pose applied there runs callbacks; a trigger
    // set by one of them must survive.
    Consume(t);
    Enter(t.to);
    return true;
  }
  return false;
}

// Writes every track at the current time, then calls the per-frame callback, which can therefore
// override what the tracks wrote. A track whose path leads to no object is skipped.
void Animator::ApplyPose() {
  auto it = m_states.find(m_current);
  GameObject* self = GetGameObject();
  if (it == m_states.end() || !it->second.clip || !self) return;
  const AnimationClip& clip = *it->second.clip;
  for (const auto& track : clip.Tracks()) {
    if (!track.apply) continue;
    if (GameObject* target = FindPath(self, track.path)) track.apply(*target, track.Sample(m_stateTime));
  }
  if (clip.OnFrame()) clip.OnFrame()(*self, m_stateTime);
}

// Fires the events with from <= time < to (to may lie past the clip's end).
void Animator::FireEvents(float from, float to) {
  auto clip = m_states[m_current].clip;  // keeps the clip alive through the callbacks
  if (!clip) return;
  Ref<Animator> self(this);
  // A copy is needed, since m_current itself changes when a callback moves to another state.
  std::string state = m_current;
  for (const auto& e : clip->Events()) {
    if (e.time < from || e.time >= to) continue;
    if (e.call) e.call();
    if (!self || m_current != state) return;  // destroyed or moved on by the callback
    if (!e.name.empty()) EventRaised.Raise(e.name);
    if (!self || m_current != state) return;
  }
}

void Animator::Step(float seconds) {
  if (m_current.empty() || !HasState(m_current)) return;
  Ref<Animator> self(this);
  // Transitions come before time moves on, so parameters set since the last step take effect now,
  // and a newly entered state is advanced in this same step.
  TryTransitions(false);
  if (!self) return;  // the entered state's first pose may have destroyed it
  auto clip = m_states[m_current].clip;
  if (!clip) return;
  float length = clip->Length();
  float from = m_stateTime;
  float to = from + seconds * m_speed;
  std::string state = m_current;

  // A looping clip no longer than the slack takes the one-shot path below. Subtracting a length of
  // zero would never end the loop.
  if (clip->IsLooping() && length > kTimeSlack) {
    // One long step can complete several cycles. With length 1, from 0.9 and to 2.3, it fires
    // [0.9, 1), then [0, 1), raising ClipEnded after each, and leaves [0, 0.3) for the call below.
    while (to >= length - kTimeSlack) {
      FireEvents(from, length);
      if (!self || m_current != state) return;
      ClipEnded.Raise(clip->Name());
      if (!self || m_current != state) return;
      // The slack can end a cycle slightly early, which would make the remainder negative; it is
      // held at zero.
      to = std::max(0.0f, to - length);
      from = 0;
    }
    FireEvents(from, to);
    if (!self || m_current != state) return;
    m_stateTime = to;
    ApplyPose();
    return;
  }

  if (m_endRaised) {
    // Holding the last pose: its events have fired; exit-time transitions may still become due.
    TryTransitions(true);
    return;
  }
  bool reachesEnd = to >= length - kTimeSlack;
  // Time and pose are updated before the events fire, so event callbacks on this path see the
  // object already posed for this step.
  m_stateTime = std::min(to, length);
  ApplyPose();
  if (!self || m_current != state) return;
  // The step that reaches the end fires every event left, those at the very end included.
  FireEvents(from, reachesEnd ? INFINITY : to);
  if (!self || m_current != state) return;
  if (reachesEnd && !m_endRaised) {
    // Set before raising: a listener may play this state again, which clears the flag, and setting
    // it afterwards would mark the new run as ended.
    m_endRaised = true;
    ClipEnded.Raise(clip->Name());
    if (!self || m_current != state) return;
  }
  // Transitions with an exit time are tried after the listeners, so parameters set by a listener
  // already count.
  if (reachesEnd) TryTransitions(true);
}

}  // namespace Engine
