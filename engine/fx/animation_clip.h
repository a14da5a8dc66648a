#pragma once
// AnimationClip: a length in seconds plus keyed property tracks, an optional
// per-frame callback and timed events. A clip is plain data owned by whoever
// builds it; an Animator shares it between its states.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace Engine {

class GameObject;

struct Keyframe {
  float time = 0;   // seconds from the clip's start
  float value = 0;  // the property's value at that time
};

// One animated float property of the animator's object or of a descendant.
struct AnimationTrack {
  std::string path;  // child names joined by '/', relative to the animator's object ("" = itself)
  std::function<void(GameObject&, float)> apply;  // writes the sampled value
  std::vector<Keyframe> keys;                      // sorted by time
  // Linear interpolation between keys, holding the first and last values outside them.
  float Sample(float time) const;
};

// A callback at a time of the clip; fires once per pass over that time.
struct AnimationEvent {
  float time = 0;
  std::string name;             // also raised through Animator::EventRaised
  std::function<void()> call;   // may be empty
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "Clip", float length = 1.0f) : m_name(std::move(name)), m_length(length) {}

  const std::string& Name() const { return m_name; }
  float Length() const { return m_length; }
  void SetLength(float seconds) { m_length = seconds < 0 ? 0 : seconds; }
  bool IsLooping() const { return m_loop; }
  void SetLooping(bool loop) { m_loop = loop; }

  AnimationClip& AddTrack(AnimationTrack track);
  AnimationClip& AddEvent(AnimationEvent event);
  // Called on every animator step while the clip plays, with the clip time in seconds.
  AnimationClip& SetOnFrame(std::function<void(GameObject&, float)> onFrame);

  const std::vector<AnimationTrack>& Tracks() const { return m_tracks; }
  const std::vector<AnimationEvent>& Events() const { return m_events; }
  const std::function<void(GameObject&, float)>& OnFrame() const { return m_onFrame; }

 private:
  std::string m_name;
  float m_length;
  bool m_loop = false;
  std::vector<AnimationTrack> m_tracks;
  std::vector<AnimationEvent> m_events;  // sorted by time
  std::function<void(GameObject&, float)> m_onFrame;
};

// Ready-made setters for the common properties of a loading display or a popup.
namespace AnimationTracks {
AnimationTrack LocalScale(std::string path, std::vector<Keyframe> keys);  // uniform x, y, z
AnimationTrack LocalPositionX(std::string path, std::vector<Keyframe> keys);
AnimationTrack LocalPositionY(std::string path, std::vector<Keyframe> keys);
AnimationTrack RotationZ(std::string path, std::vector<Keyframe> keys);  // local euler z, degrees
AnimationTrack Active(std::string path, std::vector<Keyframe> keys);     // active when value > 0.5
}  // namespace AnimationTracks

}  // namespace Engine
