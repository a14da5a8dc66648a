#pragma once
// PaintingPageHistory: the undo and redo steps of one visit to a page. A
// step is what changed on each canvas of the page between two points where
// a line had finished (a stroke, a fill, a stamp) or the page was cleared;
// each canvas's part is the changed tiles kept by its snapshot. The oldest
// steps are dropped beyond c_maxSteps; a new step drops the steps that were
// undone. Owned by the painting logic; leaving the page drops it.
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "painting/canvas/painting_canvas_snapshot.h"

namespace FernHall::Games::Painting {

class PaintingCanvasController;

class PaintingPageHistory {
 public:
  static constexpr int c_maxSteps = 40;

  struct Step {
    std::vector<std::pair<Engine::Ref<PaintingCanvasController>, CanvasChange>> changes;
  };

  // Adds a step (ignored, false, when it holds no change); drops the undone steps.
  bool Push(Step step);
  bool CanUndo() const { return m_applied > 0; }
  bool CanRedo() const { return m_applied < m_steps.size(); }
  // Undoes the newest applied step / redoes the oldest undone one on every
  // canvas that still exists. False when there is none.
  bool Undo();
  bool Redo();
  void Clear();

  int StepCount() const { return int(m_steps.size()); }
  int AppliedCount() const { return int(m_applied); }
  // Bytes held by the steps (not the canvases' own snapshot copies).
  size_t Bytes() const;

 private:
  bool ApplyStep(const Step& step, bool undo);

  std::deque<Step> m_steps;
  size_t m_applied = 0;  // steps [0, m_applied) are in the drawing
};

}  // namespace FernHall::Games::Painting
