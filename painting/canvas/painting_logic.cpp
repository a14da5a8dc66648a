/*
 * Runs the brush passes, history steps and page edits of all canvases in one fixed order. A
 * rendering camera or RunPassNow enters RunPass, which draws the stamps, takes a history step,
 * runs queued edits and then lets the canvases save. Undo, Redo and ClearPage only queue their
 * edit, so they never change a canvas in the middle of a line. Awake creates the command buffer
 * that RunPass needs; OnEnable and OnDisable start and stop the camera callback.
 */
#include "painting/canvas/painting_logic.h"

#include "engine/core/game_object.h"
#include "engine/render/command_buffer.h"
#include "engine/render/graphics.h"
#include "engine/render/render_pipeline.h"
#include "painting/brush/material/painting_mesh_pool.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_screen_camera_controller.h"

namespace FernHall::Games::Painting {

PaintingLogic::~PaintingLogic() {
  // The callback captures this object, so it must not outlive it. OnDisable sets the handle to 0,
  // which marks that nothing is subscribed.
  if (m_renderHandler) Engine::RenderPipelineManager::BeginCameraRendering().Unsubscribe(m_renderHandler);
}

void PaintingLogic::Awake() {
  // The stamp mesh pool must exist before the first render pass draws stamps.
  FernHall::Utils::PaintingMeshPool::Instance();
  m_commandBuffer = std::make_unique<Engine::CommandBuffer>("PaintingBuffer-" + GetGameObject()->Name());
}

void PaintingLogic::OnEnable() {
  m_renderHandler = Engine::RenderPipelineManager::BeginCameraRendering().Subscribe(
      [this](Engine::ScriptableRenderContext& context, Engine::Camera* camera) {
        OnBeginCameraRendering(context, camera);
      });
}

void PaintingLogic::OnDisable() {
  Engine::RenderPipelineManager::BeginCameraRendering().Unsubscribe(m_renderHandler);
  m_renderHandler = 0;
}

void PaintingLogic::OnDestroy() {
  if (m_commandBuffer) m_commandBuffer->Release();
  // With the buffer gone, RunPass returns at once if it is still called.
  m_commandBuffer.reset();
}

void PaintingLogic::SetScreenCamera(PaintingScreenCameraController* screenCamera) { m_screenCamera = screenCamera; }

void PaintingLogic::AddCanvas(PaintingCanvasController* canvas) {
  if (!canvas) return;
  // The same canvas goes into both lists, once to be rendered and once to receive input, so the
  // lists have to be filled and emptied together.
  m_canvases.emplace_back(canvas);
  m_inputRecievers.emplace_back(canvas);
}

void PaintingLogic::ClearCanvases() {
  m_canvases.clear();
  m_inputRecievers.clear();
  m_history.Clear();
  // Edits still waiting belong to the old page and must not run on the next one.
  m_pendingEdits.clear();
  Event_HistoryChanged.Raise();
}

void PaintingLogic::Undo() { m_pendingEdits.push_back(PageEdit::Undo); }
void PaintingLogic::Redo() { m_pendingEdits.push_back(PageEdit::Redo); }
void PaintingLogic::ClearPage() { m_pendingEdits.push_back(PageEdit::Clear); }

bool PaintingLogic::AnyLineOpen() const {
  for (const auto& canvas : m_canvases)
    if (auto* c = canvas.Get(); c && c->OpenLineCount() > 0) return true;
  return false;
}

bool PaintingLogic::CommitStep() {
  PaintingPageHistory::Step step;
  // All canvases that changed go into one step, so a single undo covers everything a line or a
  // clear did across the page.
  for (const auto& canvas : m_canvases)
    if (auto* c = canvas.Get(); c && c->HasHistoryChange()) step.changes.emplace_back(c, c->TakeHistoryChange());
  return m_history.Push(std::move(step));
}

void PaintingLogic::RunPendingEdits() {
  // While a line is open the edits stay queued, and each later pass tries again.
  if (m_pendingEdits.empty() || AnyLineOpen()) return;
  std::vector<PageEdit> edits;
  // The queue is emptied before the edits run, so an edit queued meanwhile waits for the next pass
  // and cannot disturb this loop.
  edits.swap(m_pendingEdits);
  for (PageEdit edit : edits) {
    switch (edit) {
      case PageEdit::Undo:
        m_history.Undo();
        break;
      case PageEdit::Redo:
        m_history.Redo();
        break;
      case PageEdit::Clear:
        for (const auto& canvas : m_canvases)
          if (auto* c = canvas.Get()) c->ClearNow();
        // The step is taken at once so that the next edit in the batch finds it: with Clear, Undo
        // queued, the undo takes back that clear.
        CommitStep();
        break;
    }
  }
  // Raised once for the whole batch, so three queued undos give one event from here.
  Event_HistoryChanged.Raise();
}

// Runs once for every camera that renders; the camera itself is not looked at.
void PaintingLogic::OnBeginCameraRendering(Engine::ScriptableRenderContext& context, Engine::Camera*) {
  RunPass([&context](const Engine::CommandBuffer& buffer) { context.ExecuteCommandBuffer(buffer); });
}

void PaintingLogic::RunPassNow() {
  RunPass([](const Engine::CommandBuffer& buffer) { Engine::Graphics::ExecuteCommandBuffer(buffer); });
}

void PaintingLogic::CommitStepNow() {
  if (CommitStep()) Event_HistoryChanged.Raise();
}

void PaintingLogic::ClearHistory() {
  m_history.Clear();
  m_pendingEdits.clear();
  Event_HistoryChanged.Raise();
}

void PaintingLogic::RunPass(const std::function<void(const Engine::CommandBuffer&)>& execute) {
  // There is no buffer before Awake or after OnDestroy.
  if (!m_commandBuffer) return;
  for (const auto& canvas : m_canvases)
    if (auto* c = canvas.Get()) c->Render(*m_commandBuffer);
  execute(*m_commandBuffer);
  // Emptied after execution, so a second camera in the same frame does not draw the same stamps
  // again.
  m_commandBuffer->Clear();
  for (const auto& canvas : m_canvases)
    if (auto* c = canvas.Get()) c->RunPendingClear();
  // Steps are taken after the stamps of the pass are in the drawings, and
  // before the saves read them.
  if (CommitStep()) Event_HistoryChanged.Raise();
  // Runs after the step above, so a queued undo acts on a history that already holds the line that
  // has just ended. The snapshots come last and therefore see the result of the edits.
  RunPendingEdits();
  for (const auto& canvas : m_canvases)
    if (auto* c = canvas.Get()) c->CheckSnapshot();
}

}  // namespace FernHall::Games::Painting
