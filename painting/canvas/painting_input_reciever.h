#pragma once
// PaintingInputReciever: anything that accepts lines from the input layer or
// a fill processor. The canvas controller is the implementation. Positions
// are 2D world positions; a line config handed in must outlive the line.
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "painting/brush/painting_line_config.h"

namespace FernHall::Games::Painting {

class PaintingLogic;

class PaintingInputReciever : public Engine::Component {
 public:
  virtual void BeginLine(int lineId, Engine::Vector2 inputPosition) = 0;
  virtual void BeginLine(Tools::PaintingLineConfig& lineConfig, int lineId, Engine::Vector2 inputPosition) = 0;
  // checkCoordInRect is passed as true by every caller and has no effect.
  virtual void ContinueLine(int lineId, Engine::Vector2 inputPosition, bool checkCoordInRect) = 0;
  virtual void EndLine(int lineId, Engine::Vector2 inputPosition) = 0;
  // The same for an input sampled at `inputTime` (seconds of
  // Time::RealtimeSinceStartup) rather than in this frame; the forms above
  // use the frame's time. Several inputs of one line may arrive in a frame.
  virtual void BeginLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) = 0;
  virtual void ContinueLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) = 0;
  virtual void EndLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) = 0;

  // Whether a line begun at this world position has some of the page to
  // paint in (not the space round a shaped page). True unless told otherwise.
  virtual bool IsOnPage(Engine::Vector2) const { return true; }

  // The painting logic's current line configuration; none without a logic.
  Tools::PaintingLineConfig* lineConfig() const;
  PaintingLogic* paintingLogic() const { return m_paintingLogic.Get(); }
  void SetPaintingLogic(PaintingLogic* logic) { m_paintingLogic = logic; }

 protected:
  Engine::Ref<PaintingLogic> m_paintingLogic;
};

}  // namespace FernHall::Games::Painting
