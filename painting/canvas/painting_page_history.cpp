/*
 * Keeps the steps in one deque that m_applied splits into those in the drawing and those undone.
 * Push cuts off the undone tail before appending. Undo and Redo move the split by one and let each
 * canvas apply its own part.
 */
#include "painting/canvas/painting_page_history.h"

#include <algorithm>

#include "painting/canvas/painting_logic.h"  // before the canvas, whose receiver base needs it
#include "painting/canvas/painting_canvas_controller.h"

namespace FernHall::Games::Painting {

bool PaintingPageHistory::Push(Step step) {
  std::erase_if(step.changes, [](const auto& entry) { return entry.second.Empty(); });
  if (step.changes.empty()) return false;
  m_steps.resize(m_applied);
  m_steps.push_back(std::move(step));
  while (m_steps.size() > size_t(c_maxSteps)) m_steps.pop_front();
  // With 40 steps applied, a push makes 41, the oldest is dropped and this becomes 40 again.
  m_applied = m_steps.size();
  return true;
}

bool PaintingPageHistory::ApplyStep(const Step& step, bool undo) {
  bool any = false;
  for (const auto& [canvas, change] : step.changes)
    if (auto* c = canvas.Get()) any = c->ApplyHistoryChange(change, undo) || any;
  return any;
}

bool PaintingPageHistory::Undo() {
  if (!CanUndo()) return false;
  // Lowered first, because the newest applied step sits at m_applied - 1.
  --m_applied;
  ApplyStep(m_steps[m_applied], true);
  return true;
}

bool PaintingPageHistory::Redo() {
  if (!CanRedo()) return false;
  ApplyStep(m_steps[m_applied], false);
  ++m_applied;
  return true;
}

void PaintingPageHistory::Clear() {
  m_steps.clear();
  m_applied = 0;
}

size_t PaintingPageHistory::Bytes() const {
  size_t bytes = 0;
  for (const Step& step : m_steps)
    for (const auto& entry : step.changes) bytes += entry.second.Bytes();
  return bytes;
}

}  // namespace FernHall::Games::Painting
