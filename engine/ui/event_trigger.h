#pragma once
// EventTrigger: forwards the pointer events that reach its object to events
// other components subscribe to. A disabled trigger receives nothing.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_data.h"

namespace Engine {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
 public:
  Event<PointerEventData&> PointerDown;
  Event<PointerEventData&> PointerUp;
  Event<PointerEventData&> PointerClick;
  Event<PointerEventData&> PointerEnter;
  Event<PointerEventData&> PointerExit;

  void OnPointerDown(PointerEventData& d) override { PointerDown.Raise(d); }
  void OnPointerUp(PointerEventData& d) override { PointerUp.Raise(d); }
  void OnPointerClick(PointerEventData& d) override { PointerClick.Raise(d); }
  void OnPointerEnter(PointerEventData& d) override { PointerEnter.Raise(d); }
  void OnPointerExit(PointerEventData& d) override { PointerExit.Raise(d); }
};

}  // namespace Engine
