#pragma once
// Animator: a state machine of animation clips on a GameObject, driven by
// named parameters (floats, ints, bools, triggers). Each state plays one clip;
// transitions fire on their conditions (a trigger set, a bool or number
// compared) and optionally only once the current clip has ended. The owning
// object owns the animator; clips are shared. Steps in the frame loop's
// effects phase, on scaled time unless told otherwise.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/fx/animation_clip.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;  // If / IfNot for bools and triggers
  float threshold = 0;   // for Greater / Less / Equals / NotEqual
};

struct AnimatorTransition {
  std::string from;  // source state; "" = any state (never from the target itself)
  std::string to;    // target state
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;  // fire only once the source clip has played to its end
};

class Animator : public Component {
 public:
  // Parameters. Setting or reading an unknown one logs a warning and does nothing.
  void AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0);
  bool HasParameter(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  // States and transitions. The first state added is the default state.
  void AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip);
  bool HasState(const std::string& name) const;
  void AddTransition(AnimatorTransition transition);
  // Shorthand: from `from` (or any state) to `to` when trigger `trigger` is set.
  void AddTriggerTransition(const std::string& from, const std::string& to, const std::string& trigger);

  // Jumps to a state at once, from its start.
  void Play(const std::string& state);
  const std::string& CurrentState() const { return m_current; }
  // Seconds into the current state's clip, and that as a fraction of its length.
  float StateTime() const { return m_stateTime; }
  float NormalizedTime() const;
  bool IsInState(const std::string& name) const { return m_current == name; }

  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  bool UsesUnscaledTime() const { return m_unscaled; }
  void SetUsesUnscaledTime(bool unscaled) { m_unscaled = unscaled; }

  // Advances the animator by `seconds` (the frame loop calls this).
  void Step(float seconds);

  // Raised with the clip's name when a non-looping clip reaches its end (once
  // per entry into the state), and when a looping clip completes a cycle.
  Event<const std::string&> ClipEnded;
  // Raised with the event's name when an animation event's time is passed.
  Event<const std::string&> EventRaised;

  // Installs the frame-phase hook that steps every active animator (also done on first use).
  static void Install();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    AnimatorParameterType type;
    float value = 0;  // bools and triggers store 0 or 1
  };
  struct State {
    std::shared_ptr<const AnimationClip> clip;
  };

  Parameter* Find(const std::string& name, const char* op);
  const Parameter* Find(const std::string& name, const char* op) const;
  void Enter(const std::string& state);
  bool TryTransitions(bool clipEnded);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Consume(const AnimatorTransition& t);
  void ApplyPose();
  void FireEvents(float from, float to);

  std::map<std::string, Parameter> m_parameters;
  std::map<std::string, State> m_states;
  std::vector<AnimatorTransition> m_transitions;
  std::string m_default;
  std::string m_current;
  float m_stateTime = 0;
  bool m_endRaised = false;  // ClipEnded already raised for this entry
  float m_speed = 1;
  bool m_unscaled = false;
};

}  // namespace Engine
