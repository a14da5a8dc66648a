#pragma once
// PaintingCanvasController: one paintable surface of a page, on its own
// scene object. Built from one page-canvas entry (Init): the outline and
// drawing layers, a touch area, the stamp view and projection, and the
// textures used to save and reload the painting. It keeps one brush context
// per open line, runs their brush passes when the painting logic renders,
// and after each finished line on a saving entry writes the drawing to
// "Store/<id>.png" (and a 440-wide icon "Icons/<id>.jpg") at the end of the
// frame. Owns its contexts, layers and save textures.
//
// Saving: the pixels are read synchronously at the end of the frame of the
// line's last pass (lines are refused only during that read); encoding and
// the atomic file writes then run on the save worker, and Event_Saved is
// raised in the first frame after the files are complete on disk.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/matrix.h"
#include "painting/brush/painting_brush_context.h"
#include "painting/brush/painting_canvas.h"
#include "painting/canvas/painting_canvas_snapshot.h"
#include "painting/canvas/painting_input_reciever.h"
#include "painting/canvas/painting_page_canvas.h"
#include "painting/canvas/painting_stroke_record.h"
#include "engine/core/random.h"

namespace Engine {
class Collider2D;
class RenderTexture;
class SortingGroup;
class Texture2D;
}  // namespace Engine

namespace FernHall::Games::Painting {

class PaintingLayerDrawing;
class PaintingLayerOutline;
namespace detail {
struct SaveJob;
class StickerStamps;
}

class PaintingCanvasController : public PaintingInputReciever, public Tools::IPaintingCanvas {
 public:
  static constexpr int ICON_WIDTH = 440;
  // An unlit, alpha-blended texture shader like the engine's sprite shader,
  // with a fast path for layers drawn one texel per screen pixel.
  static inline const char* s_defaultShaderName = "Painting/Layer";

  PaintingCanvasController();
  ~PaintingCanvasController() override;

  // Raised after every save with this canvas and the full path of the PNG.
  Engine::Event<PaintingCanvasController*, const std::string&> Event_Saved;

  // Settings (set before Init).
  bool m_saveThumbnail = false;       // also write a JPG icon on every save
  bool m_moveDrawingToFront = false;  // painting over the line art instead of under it
  std::string m_drawingShaderName;    // drawing layer shader; s_defaultShaderName when empty

  // Set-up from a page entry (copied; the copy keeps its pictures alive).
  void Init(PaintingLogic* paintingLogic, const PaintingPageCanvas* config, std::string id, int index);
  // Before the first frame: Init from the settings when a config was set and not yet set up.
  void Init();
  // Settings for the parameterless Init.
  void SetConfig(const PaintingPageCanvas& config, std::string id, int index);

  void BeginLine(int lineId, Engine::Vector2 inputPosition) override;
  void BeginLine(Tools::PaintingLineConfig& lineConfig, int lineId, Engine::Vector2 inputPosition) override;
  void ContinueLine(int lineId, Engine::Vector2 inputPosition, bool checkCoordInRect) override;
  void EndLine(int lineId, Engine::Vector2 inputPosition) override;
  // Inside the canvas and, on a page with a region map (or a mask), on one
  // of its regions (inside the mask) rather than the black outside.
  bool IsOnPage(Engine::Vector2 worldPosition) const override;
  // A line begun with its first point's time and its own random seed given:
  // what a replay of the stroke record calls. The live calls pass the
  // current real time and a seed drawn from the engine's generator.
  void BeginLineAt(Tools::PaintingLineConfig& lineConfig, int lineId, Engine::Vector2 inputPosition, float time,
                   uint32_t seed);
  void BeginLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) override;
  void ContinueLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) override;
  void EndLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) override;

  // A sticker, `art` (named `name` in the stroke record), centred on a
  // world position, `scale` world units per pixel of its picture, turned
  // `rotation` degrees: stamped into the drawing at the next pass, kept
  // inside the page's mask, then saved and taken as a history step like a
  // finished line. The picture must live until that pass.
  void StampSticker(const std::string& name, Engine::Texture2D* art, Engine::Vector2 position, float scale,
                    float rotation = 0);

  // Records this canvas's target and view into `commandBuffer`, stamps the
  // waiting stickers and runs the brush passes of every open line, newest
  // line first: one pass, or one per input point when several arrived
  // since the line's last pass.
  void Render(Engine::CommandBuffer& commandBuffer);
  // Starts a save when one is due and no line is open.
  void CheckSnapshot();
  // The drawing is cleared at the end of the next render pass; then `onClearDone` runs.
  void ClearCanvas(std::function<void()> onClearDone = {});
  // Carries out a requested clear now (the painting logic calls it after each pass).
  void RunPendingClear();
  // Clears the drawing at once to the page's starting picture and saves it like a finished line.
  void ClearNow();

  // History (see PaintingPageHistory). Anything written into the drawing
  // texture (a line, a fill, a stamp, a clear) counts as a change once no
  // line is open on the canvas; the painting logic then takes it as a step.
  bool HasHistoryChange() const;
  CanvasChange TakeHistoryChange();
  // Undoes or redoes a change in the drawing and saves it like a finished line.
  bool ApplyHistoryChange(const CanvasChange& change, bool undo);
  const PaintingCanvasSnapshot& snapshot() const { return m_snapshot; }
  // Saves the drawing at the end of this frame's pass, as after a finished line.
  void RequestSave();

  // What the brush engine reads.
  Engine::Vector2 position() const override;
  float canvasWidth() const override { return m_canvasSize.x; }
  float canvasHeight() const override { return m_canvasSize.y; }
  int renderWidth() const override { return m_renderTextureSize.x; }
  int renderHeight() const override { return m_renderTextureSize.y; }
  float brushOffset() const override { return m_brushOffset; }
  Engine::Color defaultBGColor() const override { return m_defaultBGColor; }
  Engine::CommandBuffer* commandBuffer() const override;
  Engine::CommandBuffer* screenCommandBuffer() const override;
  Engine::Texture2D* maskTexture() const override;
  Engine::Texture2D* regionTexture() const override;
  // The mask picture, or a one-pixel picture of the paper colour.
  Engine::Texture2D* startingPicture() const override;

  Engine::RenderTexture* renderTexture() const;
  Engine::Texture2D* savedTexture() const { return m_tempTexture.get(); }
  Engine::Texture2D* savedIconTexture() const { return m_tempIconTexture.get(); }
  const PaintingPageCanvas* config() const { return m_config ? &*m_config : nullptr; }
  const std::string& id() const { return m_id; }
  int index() const { return m_index; }
  bool IsInitialised() const { return m_initalised; }
  bool IsSaving() const { return m_finalSnapshotInProgress; }
  bool IsSaveDue() const { return m_createSnapshot; }
  // A line is open, or a save is due or being read: ending the program now would lose it
  // (never on a canvas that replays a record: it has nothing of its own).
  bool HasUnsavedWork() const;
  int OpenLineCount() const { return int(m_contextByLineId.size()); }
  Tools::PaintingBrushContext* LineContext(int lineId) const;
  PaintingLayerDrawing* layerDrawing() const { return m_layerDrawing.Get(); }
  PaintingLayerOutline* layerOutline() const { return m_layerOutline.Get(); }
  Engine::Collider2D* touchArea() const { return m_collider.Get(); }
  const Engine::Matrix4x4& viewMatrix() const { return m_cameraViewMatrix; }
  const Engine::Matrix4x4& projectionMatrix() const { return m_cameraProjectionMatrix; }
  Engine::Vector2Int renderTextureSize() const { return m_renderTextureSize; }
  // Icon size for a render texture of that size: 440 x (440 * height / width).
  static Engine::Vector2Int IconSize(Engine::Vector2Int renderSize);

  // Full paths of this canvas's files (folders made on demand); none when
  // the id would leave its folder (logged).
  std::optional<std::string> PngPath() const;
  std::optional<std::string> IconPath() const;
  std::optional<std::string> StrokesPath() const;
  // How this canvas's picture was made, this visit appended to earlier ones.
  const PaintingStrokeRecord& strokeRecord() const { return m_record; }
  // Recording off: a canvas that replays a record records nothing itself.
  void SetRecording(bool on) { m_recording = on; }

  // Blocks until every queued save has been written (tests, shutdown).
  static void WaitForPendingSaves();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct WaitingInput {
    int lineId;
    Engine::Vector2 position;
    float time;
    bool last;
  };
  void OpenLine(Tools::PaintingLineConfig& config, int lineId, Engine::Vector2 inputPosition, float inputTime,
                uint32_t seed);
  void AddInput(int lineId, Engine::Vector2 inputPosition, bool last, float inputTime);
  void RunLinePasses(int lineId, Tools::PaintingBrushContext& context);
  void RunLinePassesWithOwnRandom(int lineId, Tools::PaintingBrushContext& context);
  void SetupCanvas();
  void ComputeSize();
  void SetupTouchArea();
  void SetupCamera();
  void SetupLayerOrder();
  void PrepareSaveTextures();
  void LoadInitialDrawing();
  void LoadStrokeRecord();
  void ClearDrawing();
  Engine::Routine SaveRoutine();
  Engine::Routine AwaitSaveJob(std::shared_ptr<detail::SaveJob> job);
  std::optional<std::string> PathIn(const char* folder, const char* extension) const;

  Engine::Color m_defaultBGColor{1, 1, 1, 1};
  Engine::Ref<PaintingLayerOutline> m_layerOutline;
  Engine::Ref<PaintingLayerDrawing> m_layerDrawing;
  Engine::Ref<Engine::SortingGroup> m_sortingGroup;
  std::optional<PaintingPageCanvas> m_config;
  std::string m_id;
  int m_index = 0;
  // Open lines in the order they were opened.
  std::vector<std::pair<int, std::unique_ptr<Tools::PaintingBrushContext>>> m_contextByLineId;
  std::vector<int> m_linesWithNewInput;       // lines given an input point since their last pass
  std::vector<WaitingInput> m_waitingInputs;  // further input points for the next pass, in order
  std::unique_ptr<Engine::Texture2D> m_tempTexture;
  std::unique_ptr<Engine::Texture2D> m_tempIconTexture;
  std::vector<uint8_t> m_spareSavePixels;  // a finished save's read-back, for the next save
  float m_brushOffset = 50;
  Engine::Vector2Int m_renderTextureSize;
  Engine::Vector2 m_canvasSize;
  bool m_finalSnapshotInProgress = false;
  bool m_clearCanvas = false;
  bool m_initalised = false;
  bool m_createSnapshot = false;
  std::function<void()> m_clearDoneCallback;
  Engine::Matrix4x4 m_cameraViewMatrix;
  Engine::Matrix4x4 m_cameraProjectionMatrix;
  Engine::Ref<Engine::Collider2D> m_collider;
  Engine::RoutineHandle m_saveRoutine;
  std::unique_ptr<Engine::Texture2D> m_paperTexture;  // the paper colour, for pages without a mask
  PaintingStrokeRecord m_record;
  bool m_recording = true;
  // Each open line's own random sequence, so its jitter is the same when replayed.
  std::vector<std::pair<int, Engine::Random::State>> m_randomByLineId;
  std::unique_ptr<detail::StickerStamps> m_stickers;  // stickers waiting for the next pass
  PaintingCanvasSnapshot m_snapshot;  // the drawing as of the last history step
  uint64_t m_versionAtStep = 0;       // the drawing's content version then
};

}  // namespace FernHall::Games::Painting
