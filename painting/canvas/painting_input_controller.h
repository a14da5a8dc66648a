#pragma once
// PaintingInputController: turns the first finger on the screen (or the
// primary mouse button) into lines on the painting logic's receivers. The
// targets are chosen when a touch begins: none when it begins on a UI
// element; all receivers; or, when the line configuration paints regions,
// only the front-most receiver under the finger. Begin, Continue and End
// are virtual so painting states can change what a touch does.
//
// A region-painting touch that begins off the page (on the margin round it,
// or outside a shaped page's edge) is not lost: the line begins where the
// finger first comes onto a receiver's page, on that receiver, so it paints
// the region it enters.
//
// Unlike a reader of one touch position per frame, it plays every pointer
// sample the window delivered since the last frame, in order and with its
// time, so the brush engine sees every corner of a fast scribble.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"
#include "engine/ui/event_data.h"
#include "painting/brush/painting_line_config.h"

namespace FernHall::Games::Painting {

class PaintingInputReciever;
class PaintingLogic;

class PaintingInputController : public Engine::Component {
 public:
  PaintingInputController() = default;

  Tools::PaintingLineConfig* lineConfig() const;
  // The painting logic's receivers (empty without a logic).
  std::vector<PaintingInputReciever*> allInputRecievers() const;
  const std::vector<Engine::Ref<PaintingInputReciever>>& targetRecievers() const { return m_targetRecievers; }

  void SetPaintingLogic(PaintingLogic* logic) { m_paintingLogic = logic; }
  PaintingLogic* paintingLogic() const { return m_paintingLogic.Get(); }
  int lineID() const { return m_lineID; }
  void SetLineID(int id) { m_lineID = id; }

  // The per-frame touch path (once per frame, however often it is called),
  // and the mouse path with the same meaning.
  void HandleTouch();
  void HandleMouse();
  // Whether a touch at this screen position would land on a UI element.
  bool IsOverUI(Engine::Vector2 screenPosition) { return HitTestUI(screenPosition); }

 protected:
  virtual void Begin(Engine::Vector2 position);
  virtual void Continue(Engine::Vector2 position);
  virtual void End(Engine::Vector2 position);

  void Update() override { HandleTouch(); }

  // Ray-casts through the current event system into m_raycastResults; true
  // when a UI element (an object with a rect transform) was hit.
  bool HitTestUI(Engine::Vector2 screenPosition);
  void ChooseTargets();
  Engine::Vector2 ScreenToWorld(Engine::Vector2 screenPosition) const;

  Engine::Ref<PaintingLogic> m_paintingLogic;
  int m_lineID = 0;
  std::unique_ptr<Engine::PointerEventData> m_pointerEventData;
  std::vector<Engine::RaycastResult> m_raycastResults;
  std::vector<Engine::Ref<PaintingInputReciever>> m_targetRecievers;
  // When the input being handled was sampled (Time::RealtimeSinceStartup seconds).
  float m_inputTime = 0;
  int m_lastTouchFrame = -1;  // the frame whose touch was handled last
  bool m_waitingForPage = false;  // the touch began off every receiver and has not yet come onto one

 private:
  void BeginTouch(Engine::Vector2 screenPosition, Engine::Vector2 worldPosition);
  // A touch that began off the page: begins its line once it is on a receiver.
  void MoveTowardsPage(Engine::Vector2 screenPosition, Engine::Vector2 worldPosition);
  // Whether the targets just chosen take a line beginning here.
  bool OnPage(Engine::Vector2 worldPosition) const;
  void HandleTouchPhase(Engine::TouchPhase phase, Engine::Vector2 screenPosition, float time);
};

}  // namespace FernHall::Games::Painting
