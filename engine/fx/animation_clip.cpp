/*
 * Builds animation clips and computes a track's value at a given time. AddTrack and AddEvent put
 * their data in time order on the way in, which Sample's binary search relies on. The
 * AnimationTracks functions pair a path and keys with a setter that writes one property of the
 * object it is handed.
 */
#include "engine/fx/animation_clip.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace Engine {

float AnimationTrack::Sample(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The early returns leave a time strictly between the first and last key, so hi is neither begin
  // nor end and hi - 1 is valid.
  auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  float f = span > 0 ? (time - lo->time) / span : 1.0f;
  // Keys (0 s, 10) and (2 s, 20) sampled at 0.5 s give f = 0.25 and the value 12.5.
  return lo->value + (hi->value - lo->value) * f;
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
  // A stable sort keeps keys of equal time in the order given, so two such keys between others
  // make a sudden jump from the first value to the second.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  m_tracks.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
  // Inserting after events of equal time makes them fire in the order they were added.
  auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  m_events.insert(at, std::move(event));
  return *this;
}

AnimationClip& AnimationClip::SetOnFrame(std::function<void(GameObject&, float)> onFrame) {
  m_onFrame = std::move(onFrame);
  return *this;
}

namespace AnimationTracks {
namespace {
AnimationTrack Make(std::string path, std::vector<Keyframe> keys, std::function<void(GameObject&, float)> apply) {
  AnimationTrack t;
  t.path = std::move(path);
  t.keys = std::move(keys);
  t.apply = std::move(apply);
  return t;
}
}  // namespace

AnimationTrack LocalScale(std::string path, std::vector<Keyframe> keys) {
  return Make(std::move(path), std::move(keys),
              [](GameObject& g, float v) { g.GetTransform()->SetLocalScale({v, v, v}); });
}
AnimationTrack LocalPositionX(std::string path, std::vector<Keyframe> keys) {
  return Make(std::move(path), std::move(keys), [](GameObject& g, float v) {
    // The position is read back on each write so that X and Y tracks on one object can run
    // together.
    Vector3 p = g.GetTransform()->LocalPosition();
    g.GetTransform()->SetLocalPosition({v, p.y, p.z});
  });
}
AnimationTrack LocalPositionY(std::string path, std::vector<Keyframe> keys) {
  return Make(std::move(path), std::move(keys), [](GameObject& g, float v) {
    Vector3 p = g.GetTransform()->LocalPosition();
    g.GetTransform()->SetLocalPosition({p.x, v, p.z});
  });
}
AnimationTrack RotationZ(std::string path, std::vector<Keyframe> keys) {
  return Make(std::move(path), std::move(keys), [](GameObject& g, float v) {
    Vector3 e = g.GetTransform()->LocalEulerAngles();
    g.GetTransform()->SetLocalEulerAngles({e.x, e.y, v});
  });
}
AnimationTrack Active(std::string path, std::vector<Keyframe> keys) {
  return Make(std::move(path), std::move(keys), [](GameObject& g, float v) {
    // The sampled value is interpolated: keys 0 at 0 s and 1 at 1 s switch the object on just
    // after 0.5 s.
    bool on = v > 0.5f;
    if (g.ActiveSelf() != on) g.SetActive(on);
  });
}
}  // namespace AnimationTracks

}  // namespace Engine
