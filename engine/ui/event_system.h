#pragma once
// EventSystem: the scene's UI event system. The current one ray-casts screen
// positions through every enabled raycaster, sorts hits front-most first,
// and turns pointer input (touches, the mouse, or positions handed to it
// directly) into pointer down, up, click, enter and exit events on the
// handler components under the pointer.
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_data.h"

namespace Engine {

class EventSystem : public Component {
 public:
  // The most recently enabled event system that is still enabled; none without one.
  static EventSystem* Current();

  // Every hit under data.position, front-most first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const;
  // Whether the pointer (by id; -1 is the mouse) is over an object with a ray-cast hit.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // Pointer input handed in directly (the frame's input goes through these too).
  void PointerDown(int pointerId, Vector2 position);
  void PointerMove(int pointerId, Vector2 position);
  void PointerUp(int pointerId, Vector2 position);
  // Whether the event system reads engine input itself each frame (on by default).
  bool ReadsInput() const { return m_readsInput; }
  void SetReadsInput(bool reads) { m_readsInput = reads; }
  // Seconds between two clicks that still count up clickCount.
  static constexpr float kMultiClickTime = 0.3f;

  // Data of a pointer that is down or was seen; none when unknown.
  const PointerEventData* GetPointerData(int pointerId) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  PointerEventData& DataFor(int pointerId);
  void UpdateCurrentRaycast(PointerEventData& data);
  void UpdateHover(PointerEventData& data, GameObject* over);
  void ReadInput();

  std::map<int, PointerEventData> m_pointers;
  std::map<int, bool> m_pressed;
  bool m_readsInput = true;
};

}  // namespace Engine
