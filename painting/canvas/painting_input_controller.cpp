/*
 * Turns touch samples or the mouse state into begin, continue and end calls on a set of receivers.
 * A press is first tested against the UI; that ray-cast also leaves the hits from which region
 * painting picks its target, so the test has to come before the choice. The chosen targets then
 * stay in place for the moves and the end that follow. A press that finds no page under a
 * region-painting line waits instead, and each later move repeats the test and the choice until
 * the line can begin. The sample's time travels in a member rather than as an argument, so it is
 * set before these calls.
 */
#include "painting/canvas/painting_input_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "painting/canvas/painting_input_reciever.h"
#include "painting/canvas/painting_logic.h"

namespace FernHall::Games::Painting {

Tools::PaintingLineConfig* PaintingInputController::lineConfig() const {
  auto* logic = m_paintingLogic.Get();
  return logic ? &logic->lineConfig() : nullptr;
}

// References that no longer resolve are left out, so callers get only usable pointers.
std::vector<PaintingInputReciever*> PaintingInputController::allInputRecievers() const {
  std::vector<PaintingInputReciever*> out;
  if (auto* logic = m_paintingLogic.Get())
    for (const auto& r : logic->inputRecievers())
      if (auto* receiver = r.Get()) out.push_back(receiver);
  return out;
}

// The targets share one line id and one sample time. Each reference is resolved again on every
// call, so a receiver that goes away in mid-line is passed over.
void PaintingInputController::Begin(Engine::Vector2 position) {
  for (const auto& target : m_targetRecievers)
    if (auto* r = target.Get()) r->BeginLineAt(m_lineID, position, m_inputTime);
}

void PaintingInputController::Continue(Engine::Vector2 position) {
  for (const auto& target : m_targetRecievers)
    if (auto* r = target.Get()) r->ContinueLineAt(m_lineID, position, m_inputTime);
}

void PaintingInputController::End(Engine::Vector2 position) {
  for (const auto& target : m_targetRecievers)
    if (auto* r = target.Get()) r->EndLineAt(m_lineID, position, m_inputTime);
}

// The controller's own z is used as the depth of the screen point. Without a main camera the
// position comes back unconverted, in screen units.
Engine::Vector2 PaintingInputController::ScreenToWorld(Engine::Vector2 screenPosition) const {
  Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return screenPosition;
  const Engine::Vector3 world =
      camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, GetTransform()->Position().z});
  return {world.x, world.y};
}

void PaintingInputController::HandleTouch() {
  // A repeated call in one frame would play the same samples twice, so the frame number is
  // remembered. A call that finds no touch does not use up the frame.
  if (Engine::Input::TouchCount() == 0 || m_lastTouchFrame == Engine::Time::FrameCount()) return;
  m_lastTouchFrame = Engine::Time::FrameCount();
  const Engine::Touch touch = Engine::Input::GetTouch(0);  // further fingers are ignored
  // Every sample the window delivered since the last frame, in order, so a
  // fast stroke keeps its corners; a still finger has none and adds its
  // position once, as a touch read once per frame would.
  const std::vector<Engine::TouchSample> samples = Engine::Input::TouchSamples(touch.fingerId);
  if (samples.empty()) {
    HandleTouchPhase(touch.phase, touch.position, Engine::Time::RealtimeSinceStartup());
    return;
  }
  for (const Engine::TouchSample& sample : samples) HandleTouchPhase(sample.phase, sample.position, sample.time);
}

void PaintingInputController::HandleTouchPhase(Engine::TouchPhase phase, Engine::Vector2 screenPosition,
                                               float time) {
  // Set first because Begin, Continue and End take only a position and read the time from here.
  m_inputTime = time;
  const Engine::Vector2 world = ScreenToWorld(screenPosition);
  switch (phase) {
    case Engine::TouchPhase::Began:
      BeginTouch(screenPosition, world);
      break;
    case Engine::TouchPhase::Moved:
    case Engine::TouchPhase::Stationary:
      // While waiting, no line has begun, so a move may start one but must not continue one.
      if (m_waitingForPage)
        MoveTowardsPage(screenPosition, world);
      else
        Continue(world);
      break;
    case Engine::TouchPhase::Ended:
    case Engine::TouchPhase::Canceled:
      if (m_waitingForPage)
        m_waitingForPage = false;  // it never came onto the page: nothing to end
      else
        End(world);
      break;
  }
}

// Unlike the touch path this has no frame guard, so each call acts on the current button state.
void PaintingInputController::HandleMouse() {
  m_inputTime = Engine::Time::RealtimeSinceStartup();
  const Engine::Vector3 mouse = Engine::Input::MousePosition();
  const Engine::Vector2 screen{mouse.x, mouse.y};
  const Engine::Vector2 world = ScreenToWorld(screen);
  // The press is tested before the held state, so the call that begins a line does not also
  // continue it.
  if (Engine::Input::GetMouseButtonDown(0))
    BeginTouch(screen, world);
  else if (Engine::Input::GetMouseButton(0))
    m_waitingForPage ? MoveTowardsPage(screen, world) : Continue(world);
  else if (Engine::Input::GetMouseButtonUp(0))
    m_waitingForPage ? void(m_waitingForPage = false) : End(world);
}

// Any wait left from an earlier touch is dropped first, so a press on a UI element cannot later
// turn into a line.
void PaintingInputController::BeginTouch(Engine::Vector2 screenPosition, Engine::Vector2 worldPosition) {
  m_waitingForPage = false;
  if (HitTestUI(screenPosition)) return;
  // Reads the hits HitTestUI has just stored; another ray-cast in between would change which
  // receiver is picked.
  ChooseTargets();
  if (!OnPage(worldPosition)) {
    m_waitingForPage = true;
    return;
  }
  Begin(worldPosition);
}

bool PaintingInputController::OnPage(Engine::Vector2 worldPosition) const {
  // Only a region-painting line needs a region under its first point; any
  // other line paints wherever it goes, starting off the page or not.
  const Tools::PaintingLineConfig* config = lineConfig();
  if (!config || !config->paintRegions) return true;
  // In region mode ChooseTargets keeps at most one receiver, so looking at the front one is
  // enough; with none under the finger the touch has to wait.
  if (m_targetRecievers.empty()) return false;
  const PaintingInputReciever* target = m_targetRecievers.front().Get();
  return target && target->IsOnPage(worldPosition);
}

// Runs for each sample of a waiting touch. If three samples fall on the margin and the fourth on a
// page, the line begins at the fourth sample's position, with that sample's time and receiver.
void PaintingInputController::MoveTowardsPage(Engine::Vector2 screenPosition, Engine::Vector2 worldPosition) {
  // Passing over a control on the way (the region switch, a corner button)
  // neither presses it nor begins a line there.
  if (HitTestUI(screenPosition)) return;
  ChooseTargets();
  if (!OnPage(worldPosition)) return;
  m_waitingForPage = false;
  Begin(worldPosition);
}

// The old hits are cleared even when there is no event system, so ChooseTargets cannot pick a
// receiver from an earlier position. A rect transform on any hit object counts, whatever its place
// in the list; a receiver whose own object had one would therefore block painting on itself.
bool PaintingInputController::HitTestUI(Engine::Vector2 screenPosition) {
  m_raycastResults.clear();
  Engine::EventSystem* events = Engine::EventSystem::Current();
  if (!events) return false;
  // Created on first use and kept, since a waiting touch comes through here for every sample.
  if (!m_pointerEventData) m_pointerEventData = std::make_unique<Engine::PointerEventData>();
  m_pointerEventData->position = screenPosition;
  events->RaycastAll(*m_pointerEventData, m_raycastResults);
  for (const auto& hit : m_raycastResults)
    if (auto* go = hit.gameObject.Get(); go && go->GetComponent<Engine::RectTransform>()) return true;
  return false;
}

void PaintingInputController::ChooseTargets() {
  m_targetRecievers.clear();
  const Tools::PaintingLineConfig* config = lineConfig();
  // Without region painting the hits play no part: all the logic's receivers take the line,
  // wherever the finger is.
  if (!config || !config->paintRegions) {
    for (auto* r : allInputRecievers()) m_targetRecievers.emplace_back(r);
    return;
  }
  // Region painting: only the front-most receiver under the finger.
  for (const auto& hit : m_raycastResults) {
    // Hits whose object is gone or has no receiver are passed over, so the first receiver in hit
    // order wins. If there is none, the target list stays empty and OnPage answers false.
    auto* go = hit.gameObject.Get();
    if (auto* receiver = go ? go->GetComponent<PaintingInputReciever>() : nullptr) {
      m_targetRecievers.emplace_back(receiver);
      return;
    }
  }
}

}  // namespace FernHall::Games::Painting
