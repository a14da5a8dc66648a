#pragma once
// PaintingLogic: the component at the root of a painting scene. It owns what
// every canvas shares: the current line configuration, the command buffer
// stamps are recorded into ("PaintingBuffer-<object name>"), the list of
// canvases and the list of input receivers. Each time a camera begins
// rendering, every canvas runs the brush passes of its open lines, the
// buffer is executed and cleared, and every canvas may start a save.
// The painting activity derives from it and fills the lists per page.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "painting/brush/painting_line_config.h"
#include "painting/canvas/painting_page_history.h"

namespace Engine {
class Camera;
class CommandBuffer;
class ScriptableRenderContext;
}  // namespace Engine

namespace FernHall::Games::Painting {

class PaintingCanvasController;
class PaintingInputReciever;
class PaintingScreenCameraController;

class PaintingLogic : public Engine::Component {
 public:
  PaintingLogic() = default;
  ~PaintingLogic() override;

  Tools::PaintingLineConfig& lineConfig() { return m_lineConfig; }
  Engine::CommandBuffer* commandBuffer() const { return m_commandBuffer.get(); }
  const std::vector<Engine::Ref<PaintingCanvasController>>& canvases() const { return m_canvases; }
  const std::vector<Engine::Ref<PaintingInputReciever>>& inputRecievers() const { return m_inputRecievers; }

  // The camera the painting is shown through. While one is assigned the
  // canvases preview their unfinished stamps; a logic without one (a
  // replay's) shows finished stamps only.
  void SetScreenCamera(PaintingScreenCameraController* screenCamera);
  PaintingScreenCameraController* screenCamera() const { return m_screenCamera.Get(); }
  // Adds a canvas of the page to both lists (canvases and receivers), in page order.
  void AddCanvas(PaintingCanvasController* canvas);
  // Empties both lists and the history (a new page).
  void ClearCanvases();

  // Page edits. Each waits until no line is open on any canvas, then runs
  // right after a render pass; the changed canvases are saved as after a
  // line. Undo and redo step through the history; ClearPage returns every
  // canvas to its starting picture as one step that can be undone.
  void Undo();
  void Redo();
  void ClearPage();
  bool CanUndo() const { return m_history.CanUndo(); }
  bool CanRedo() const { return m_history.CanRedo(); }
  bool HasPendingEdits() const { return !m_pendingEdits.empty(); }
  const PaintingPageHistory& history() const { return m_history; }
  // Raised after every change of the history (a new step, an undo, a redo).
  Engine::Event<> Event_HistoryChanged;

  // For a replay of a stroke record, which drives a logic that is not
  // subscribed to any camera: one brush pass of every canvas as a camera
  // would run it; a history step taken at once; the history dropped.
  void RunPassNow();
  void CommitStepNow();
  void ClearHistory();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Tools::PaintingLineConfig m_lineConfig;
  Engine::Ref<PaintingScreenCameraController> m_screenCamera;
  std::unique_ptr<Engine::CommandBuffer> m_commandBuffer;
  std::vector<Engine::Ref<PaintingCanvasController>> m_canvases;
  std::vector<Engine::Ref<PaintingInputReciever>> m_inputRecievers;

 private:
  enum class PageEdit { Undo, Redo, Clear };
  void OnBeginCameraRendering(Engine::ScriptableRenderContext& context, Engine::Camera* camera);
  void RunPass(const std::function<void(const Engine::CommandBuffer&)>& execute);
  bool AnyLineOpen() const;
  // Takes what changed on the canvases since the last step as a new step.
  bool CommitStep();
  void RunPendingEdits();
  uint64_t m_renderHandler = 0;
  PaintingPageHistory m_history;
  std::vector<PageEdit> m_pendingEdits;
};

}  // namespace FernHall::Games::Painting
