#pragma once
// Pointer events of the UI event system: the ray-cast result, the pointer's
// event data and the handler interfaces a component implements to receive
// pointer down, up, click, enter and exit.
#include <climits>

#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace Engine {

class GameObject;
class BaseRaycaster;

// One hit of a ray cast, as the event system sorts it.
struct RaycastResult {
  Ref<GameObject> gameObject;  // what was hit
  Ref<BaseRaycaster> module;   // the raycaster that found it
  float distance = 0;          // world units from the camera along its view (0 for overlays)
  int sortingLayer = 0;        // sorting layer value of the hit renderer or canvas
  int sortingOrder = 0;        // order within the sorting layer
  int depth = 0;               // draw depth within a canvas (later drawn = higher)
  int index = 0;               // order in which the raycaster reported it
  Vector3 worldPosition;       // hit point in world space
  Vector2 screenPosition;      // pixels from the bottom left
  bool IsValid() const { return static_cast<bool>(gameObject); }
};

class EventSystem;

class PointerEventData {
 public:
  enum class InputButton { Left, Right, Middle };

  PointerEventData() = default;
  // Data for hit tests through `system` (components keep one and reuse it).
  explicit PointerEventData(EventSystem* system);
  EventSystem* GetEventSystem() const;

  int pointerId = 0;                  // touch finger id, or -1 for the left mouse button
  InputButton button = InputButton::Left;
  Vector2 position;                   // pixels from the bottom left
  Vector2 delta;                      // movement since the last frame, pixels
  Vector2 pressPosition;              // where the pointer went down
  RaycastResult pointerCurrentRaycast;  // front-most hit under the pointer now
  RaycastResult pointerPressRaycast;    // front-most hit when it went down
  Ref<GameObject> pointerEnter;       // object the pointer is over (entered)
  Ref<GameObject> pointerPress;       // object that took the pointer-down (or the click handler)
  Ref<GameObject> rawPointerPress;    // front-most object under the pointer when it went down
  Ref<GameObject> lastPress;          // object that took the previous press (multi-click counting)
  bool eligibleForClick = false;      // down and up may still make a click
  int clickCount = 0;
  float clickTime = 0;                // unscaled seconds of the last click
  bool used = false;                  // a handler marked the event as consumed

  void Use() { used = true; }
  void Reset() { used = false; }

 private:
  Ref<Object> m_system;  // the EventSystem this data belongs to, if any
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};

}  // namespace Engine
