/*
 * Turns line input into brush passes on one canvas's drawing texture, and keeps the stroke record,
 * the undo baseline and the save request in step with it. Init builds the layers, sizes, touch
 * area and stamp matrices, and the other methods rely on that. Input calls only queue points in
 * per-line contexts; the drawing changes when Render records the passes into the command buffer.
 * Clears, stickers, finished lines and undo all end by raising m_createSnapshot, while history
 * notices them through the texture's content version. Most methods treat a missing drawing texture
 * or an unknown line id as nothing to do.
 */
#include "painting/canvas/painting_canvas_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"
#include "engine/image/image_decoder.h"
#include "engine/math/mathf.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/event_system.h"
#include "painting/brush/painting_brush.h"
#include "painting/canvas/detail/image_pixels.h"
#include "painting/canvas/detail/save_worker.h"
#include "painting/canvas/detail/sticker_stamps.h"
#include "painting/canvas/painting_layer_drawing.h"
#include "painting/canvas/painting_layer_outline.h"
#include "painting/canvas/painting_logic.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingCanvasController"};

namespace FernHall::Games::Painting {

namespace {
// A brush is named in the record by its file's stem ("content/brushes/marker.json": "marker").
std::string BrushRecordName(const Tools::PaintingBrush& brush) {
  // The folder is cut before the extension, so a dot in a folder name does no harm: "a.b/marker"
  // gives "marker". A name with neither slash nor dot is returned as it is.
  std::string name = brush.Name();
  if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

// The list does not own the canvases; the constructor adds each one and the destructor takes it
// out. Being a function-local static, it is built on first use, whatever the start-up order.
std::vector<PaintingCanvasController*>& LiveCanvases() {
  static std::vector<PaintingCanvasController*> canvases;
  return canvases;
}
}  // namespace

// The pending-work check captures nothing and goes through the live list, so it stays valid after
// this canvas has been destroyed.
PaintingCanvasController::PaintingCanvasController() : m_stickers(std::make_unique<detail::StickerStamps>()) {
  LiveCanvases().push_back(this);
  // The end of a run waits for every line to end and its save to be queued.
  Engine::App::AddPendingWork("PaintingCanvasLines", [] {
    return std::any_of(LiveCanvases().begin(), LiveCanvases().end(),
                       [](const PaintingCanvasController* c) { return c->HasUnsavedWork(); });
  });
}

// Leaving the list here keeps the pending-work check from reaching a dead canvas. The body must
// stay in this file, where StickerStamps is a complete type that the unique_ptr can delete.
PaintingCanvasController::~PaintingCanvasController() { std::erase(LiveCanvases(), this); }

bool PaintingCanvasController::HasUnsavedWork() const {
  const Engine::GameObject* go = GetGameObject();
  // A canvas that replays a record (recording off) has nothing of its own to lose.
  if (!go || !go->ActiveInHierarchy() || !m_recording) return false;
  // The three tests follow work through its stages: a line still open, a save asked for but not
  // started, and a save routine under way.
  return !m_contextByLineId.empty() || m_createSnapshot || m_saveRoutine.IsRunning();
}

// A null config drops any earlier one and stops the set-up, leaving only the id, index and logic
// stored. A null logic is logged but the set-up goes on.
void PaintingCanvasController::Init(PaintingLogic* paintingLogic, const PaintingPageCanvas* config, std::string id,
                                    int index) {
  m_id = std::move(id);
  m_index = index;
  m_paintingLogic = paintingLogic;
  if (!config) {
    m_config.reset();
    kLog.Error("Config is Null");
    return;
  }
  m_config = *config;
  if (!paintingLogic) kLog.Error("Painting Logic is Null");
  m_defaultBGColor = config->isTransparrent() ? Engine::Color(0, 0, 0, 0) : Engine::Color(1, 1, 1, 1);
  m_paperTexture = std::make_unique<Engine::Texture2D>(1, 1, Engine::TextureFormat::RGBA32, false);
  m_paperTexture->SetPixel(0, 0, m_defaultBGColor);
  m_paperTexture->Apply();
  // Set before the set-up steps, so the Init() that Start calls does not build the canvas a second
  // time, even when SetupCanvas stops early for lack of an outline.
  m_initalised = true;
  GetGameObject()->SetName("Canvas - " + config->name());
  // The order matters: SetupCanvas works out the size and places the canvas, which SetupCamera
  // needs for its matrices, and it creates the two layers that SetupLayerOrder arranges.
  SetupCanvas();
  SetupCamera();
  SetupLayerOrder();
}

void PaintingCanvasController::Init() {
  if (!m_initalised && m_config) {
    // Init assigns its config argument to m_config, so it is given a local copy rather than a
    // pointer to the very member it overwrites.
    PaintingPageCanvas config = *m_config;
    Init(m_paintingLogic.Get(), &config, m_id, m_index);
  }
}

// Only stores the settings. On a canvas already set up, the parameterless Init does nothing, so
// layers and textures keep their old form until the full Init runs.
void PaintingCanvasController::SetConfig(const PaintingPageCanvas& config, std::string id, int index) {
  m_config = config;
  m_id = std::move(id);
  m_index = index;
}

void PaintingCanvasController::Start() { Init(); }

void PaintingCanvasController::OnDestroy() {
  // The contexts were created with a pointer to this canvas, so they are released while it still
  // exists.
  m_contextByLineId.clear();
  m_randomByLineId.clear();
}

// ---- set-up ---------------------------------------------------------------

void PaintingCanvasController::SetupCanvas() {
  if (!m_layerOutline) {
    auto* go = Engine::GameObject::Create("Layer - Outline", GetTransform());
    m_layerOutline = go->AddComponent<PaintingLayerOutline>();
  }
  m_layerOutline->Init(*m_config);
  // Without an outline picture there is no size to work from. On a first Init no drawing layer is
  // made, so renderTexture() stays null and input, clears and rendering find nothing to draw on.
  if (!m_layerOutline->sprite()) {
    kLog.Info("An outline texture hasnt been set");
    return;
  }
  // Everything below depends on this size: the drawing texture, the touch area and the save
  // textures.
  ComputeSize();
  if (!m_layerDrawing) {
    auto* go = Engine::GameObject::Create("Layer - Drawing", GetTransform());
    m_layerDrawing = go->AddComponent<PaintingLayerDrawing>();
  }
  if (m_drawingShaderName.empty()) m_drawingShaderName = s_defaultShaderName;
  m_layerDrawing->Init(m_canvasSize, m_renderTextureSize, m_defaultBGColor, m_drawingShaderName);
  SetupTouchArea();
  PrepareSaveTextures();
  // The first save's read-back buffer is made while the page loads rather
  // than in the frame that saves; each later save reuses the one before.
  if (m_config->saveAndLoad() && m_spareSavePixels.empty())
    m_spareSavePixels.resize(size_t(m_renderTextureSize.x) * size_t(m_renderTextureSize.y) * 4);
  LoadInitialDrawing();
  if (Engine::RenderTexture* rt = renderTexture()) {
    // The baseline is taken after the saved picture has been loaded or the drawing cleared, so the
    // starting picture is not itself seen as an undoable change.
    m_snapshot.Reset(*rt);
    m_versionAtStep = rt->ContentVersion();
  }
  LoadStrokeRecord();

  const Engine::Vector3 p = GetTransform()->LocalPosition();
  // Later canvases get a lower z and a higher sorting order: index 2 has local z -2 and order 20.
  // The local x and y are kept.
  GetTransform()->SetLocalPosition({p.x, p.y, -float(m_index)});
  m_sortingGroup = GetComponent<Engine::SortingGroup>();
  if (!m_sortingGroup) m_sortingGroup = GetGameObject()->AddComponent<Engine::SortingGroup>();
  m_sortingGroup->SetSortingOrder(m_index * 10);
}

// One world unit is one pixel of the drawing texture, whatever the sprite's
// pixels-per-unit: the render texture takes the canvas size, halves to even.
void PaintingCanvasController::ComputeSize() {
  const Engine::Sprite* sprite = m_layerOutline->sprite();
  const Engine::Rect& rect = sprite->GetRect();
  const Engine::Vector3 scale = m_layerOutline->scale();
  // A sprite 1000 pixels wide at 100 pixels per unit, with an x scale of 50, gives 1000 / 100 * 50
  // = 500 world units, and so a drawing 500 pixels wide.
  m_canvasSize = {rect.width / sprite->PixelsPerUnit() * scale.x, rect.height / sprite->PixelsPerUnit() * scale.y};
  m_renderTextureSize = {Engine::Mathf::RoundToInt(m_canvasSize.x), Engine::Mathf::RoundToInt(m_canvasSize.y)};
}

// The canvas keeps one kind of collider: a polygon when the page has a mask, otherwise a box of
// the canvas size. The other kind is removed, so a repeated Init can switch between them.
void PaintingCanvasController::SetupTouchArea() {
  auto* go = GetGameObject();
  if (const Engine::Sprite* mask = m_config->maskSprite()) {
    auto* polygon = go->GetComponent<Engine::PolygonCollider2D>();
    if (!polygon) polygon = go->AddComponent<Engine::PolygonCollider2D>();
    if (auto* box = go->GetComponent<Engine::BoxCollider2D>()) Engine::DestroyImmediate(box);
    std::vector<Engine::Vector2> outline;
    // Only the first physics shape of the mask is used; a mask without any leaves the outline
    // empty.
    if (mask->GetPhysicsShapeCount() > 0) mask->GetPhysicsShape(0, outline);
    polygon->SetPath(0, std::move(outline));
    m_collider = polygon;
  } else {
    if (auto* polygon = go->GetComponent<Engine::PolygonCollider2D>()) Engine::DestroyImmediate(polygon);
    auto* box = go->GetComponent<Engine::BoxCollider2D>();
    if (!box) box = go->AddComponent<Engine::BoxCollider2D>();
    box->SetSize(m_canvasSize);
    m_collider = box;
  }
}

// The stamp view: an orthographic camera on the canvas that maps exactly the
// canvas rectangle onto the render texture. Only its matrices are kept.
void PaintingCanvasController::SetupCamera() {
  // The size is still zero when SetupCanvas stopped early on a first Init, and the aspect below
  // divides by the height.
  if (m_canvasSize.x <= 0 || m_canvasSize.y <= 0) return;
  auto* camera = GetComponent<Engine::Camera>();
  if (!camera) camera = GetGameObject()->AddComponent<Engine::Camera>();
  camera->SetEnabled(false);
  // The orthographic size is half the visible height. For a canvas of 800 by 600 it is 300 with an
  // aspect of 4:3, so the view spans 400 to each side and covers the canvas exactly.
  camera->SetOrthographicSize(m_canvasSize.y / 2);
  camera->SetAspect(m_canvasSize.x / m_canvasSize.y);
  camera->SetClearFlags(Engine::CameraClearFlags::Nothing);
  camera->SetCullingMask(-1);
  // The matrices are read once, at the canvas's present place; they do not follow it if it moves
  // afterwards.
  m_cameraViewMatrix = camera->WorldToCameraMatrix();
  m_cameraProjectionMatrix = camera->ProjectionMatrix();
  Engine::DestroyImmediate(camera);
}

void PaintingCanvasController::SetupLayerOrder() {
  auto* drawing = m_layerDrawing.Get();
  auto* outline = m_layerOutline.Get();
  if (!drawing || !outline) return;
  // Sibling order and sorting order are switched together so that both name the same layer as the
  // front one, the layer with order 2.
  if (m_moveDrawingToFront) {
    drawing->GetTransform()->SetAsLastSibling();
    outline->GetTransform()->SetAsFirstSibling();
    outline->SetSortingOrder(1);
    drawing->SetSortingOrder(2);
  } else {
    drawing->GetTransform()->SetAsFirstSibling();
    outline->GetTransform()->SetAsLastSibling();
    drawing->SetSortingOrder(1);
    outline->SetSortingOrder(2);
  }
}

// The height uses integer division and so rounds down: a drawing of 1024 by 768 gives 440 * 768 /
// 1024 = 330. A width of zero or less returns height 0 instead of dividing by it.
Engine::Vector2Int PaintingCanvasController::IconSize(Engine::Vector2Int renderSize) {
  if (renderSize.x <= 0) return {ICON_WIDTH, 0};
  return {ICON_WIDTH, ICON_WIDTH * renderSize.y / renderSize.x};
}

void PaintingCanvasController::PrepareSaveTextures() {
  if (!m_config->saveAndLoad()) return;
  const int w = m_renderTextureSize.x, h = m_renderTextureSize.y;
  // Loading a saved file can leave this texture at the file's size, so an existing one is brought
  // back to the drawing's size when they differ.
  if (!m_tempTexture)
    m_tempTexture = std::make_unique<Engine::Texture2D>(w, h, Engine::TextureFormat::RGBA32, false);
  else if (m_tempTexture->Width() != w || m_tempTexture->Height() != h)
    m_tempTexture->Reinitialize(w, h);
  m_tempTexture->Apply();
  if (m_saveThumbnail && !m_tempIconTexture) {
    const Engine::Vector2Int icon = IconSize(m_renderTextureSize);
    m_tempIconTexture = std::make_unique<Engine::Texture2D>(icon.x, icon.y, Engine::TextureFormat::RGB24, false);
  }
}

// Each case that yields no picture falls through to ClearDrawing: saving is off, there is no path,
// no file exists, or reading or decoding fails. Only a failed read or decode is logged, and
// `error` holds the reason from whichever of the two failed.
void PaintingCanvasController::LoadInitialDrawing() {
  if (m_config->saveAndLoad()) {
    auto path = PngPath();
    if (path && Engine::Files::Exists(*path)) {
      PrepareSaveTextures();
      std::string error;
      auto bytes = Engine::Files::ReadBytes(*path, &error);
      Engine::ImageData image;
      if (bytes && Engine::ImageDecoder::Decode(*bytes, image, error)) {
        // The texture takes the file's size; the drawing is scaled to fit.
        detail::CopyImageInto(image, *m_tempTexture);
        // The blit covers the whole target, so its old contents need not be kept.
        renderTexture()->DiscardContents();
        Engine::Graphics::Blit(m_tempTexture.get(), renderTexture());
        return;
      }
      kLog.Warning("Saved drawing " + *path + " cannot be read (" + error + "); the canvas starts cleared");
    }
  }
  ClearDrawing();
}

void PaintingCanvasController::ClearDrawing() {
  Engine::RenderTexture* rt = renderTexture();
  if (rt) {
    if (Engine::Texture2D* mask = maskTexture()) {
      rt->DiscardContents();
      Engine::Graphics::Blit(mask, rt);
    } else {
      // The active target is global state, so the previous one is put back after the clear.
      Engine::RenderTexture* previous = Engine::RenderTexture::Active();
      Engine::RenderTexture::SetActive(rt);
      rt->DiscardContents();
      Engine::Graphics::ClearRenderTarget(false, true, m_defaultBGColor);
      Engine::RenderTexture::SetActive(previous);
    }
  }
  if (m_clearDoneCallback) {
    // The callback is moved out and the member emptied before the call. A callback that asks for
    // another clear can then store a new one without it being wiped.
    auto done = std::move(m_clearDoneCallback);
    m_clearDoneCallback = nullptr;
    done();
  }
}

// Nothing is cleared yet; RunPendingClear does it after the pass. A second request before then
// replaces the first one's callback, and the drawing is cleared once.
void PaintingCanvasController::ClearCanvas(std::function<void()> onClearDone) {
  m_clearDoneCallback = std::move(onClearDone);
  m_clearCanvas = true;
}

void PaintingCanvasController::RunPendingClear() {
  if (!m_clearCanvas) return;
  // Lowered before clearing, because the callback run by ClearDrawing may request another clear,
  // which must stay pending for the next pass.
  m_clearCanvas = false;
  ClearNow();
}

void PaintingCanvasController::ClearNow() {
  // Recorded first, so that anything the clear callback adds to the record comes after the clear.
  if (m_recording) m_record.Add(PaintingStrokeRecord::EventType::Clear);
  ClearDrawing();
  RequestSave();
}

// Only raises a flag, so several requests before the save starts lead to one save. On an entry
// that does not save, the flag is set to false.
void PaintingCanvasController::RequestSave() { m_createSnapshot = m_config && m_config->saveAndLoad(); }

// ---- history --------------------------------------------------------------

bool PaintingCanvasController::HasHistoryChange() const {
  const Engine::RenderTexture* rt = renderTexture();
  return rt && m_contextByLineId.empty() && rt->ContentVersion() != m_versionAtStep;
}

CanvasChange PaintingCanvasController::TakeHistoryChange() {
  Engine::RenderTexture* rt = renderTexture();
  if (!rt) return {};
  m_versionAtStep = rt->ContentVersion();
  return m_snapshot.Capture(*rt);
}

// When there is no texture or the snapshot refuses the change, nothing is recorded or saved and
// the result is false.
bool PaintingCanvasController::ApplyHistoryChange(const CanvasChange& change, bool undo) {
  Engine::RenderTexture* rt = renderTexture();
  if (!rt || !m_snapshot.Apply(*rt, change)) return false;
  if (m_recording) m_record.Add(undo ? PaintingStrokeRecord::EventType::Undo : PaintingStrokeRecord::EventType::Redo);
  // Applying the change writes to the texture and so moves its version. Taking the new version as
  // the step's keeps an undo from being picked up as a fresh change.
  m_versionAtStep = rt->ContentVersion();
  RequestSave();
  return true;
}

// ---- lines ----------------------------------------------------------------

Tools::PaintingBrushContext* PaintingCanvasController::LineContext(int lineId) const {
  // Callers take a null result to mean that the line is not open.
  for (const auto& [id, context] : m_contextByLineId)
    if (id == lineId) return context.get();
  return nullptr;
}

void PaintingCanvasController::BeginLine(int lineId, Engine::Vector2 inputPosition) {
  BeginLineAt(lineId, inputPosition, Engine::Time::RealtimeSinceStartup());
}

void PaintingCanvasController::BeginLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) {
  if (Tools::PaintingLineConfig* config = lineConfig())
    OpenLine(*config, lineId, inputPosition, inputTime, Engine::Random::NextUInt());
}

void PaintingCanvasController::BeginLine(Tools::PaintingLineConfig& config, int lineId,
                                         Engine::Vector2 inputPosition) {
  BeginLineAt(config, lineId, inputPosition, Engine::Time::RealtimeSinceStartup(), Engine::Random::NextUInt());
}

void PaintingCanvasController::BeginLineAt(Tools::PaintingLineConfig& config, int lineId,
                                           Engine::Vector2 inputPosition, float time, uint32_t seed) {
  OpenLine(config, lineId, inputPosition, time, seed);
}

void PaintingCanvasController::OpenLine(Tools::PaintingLineConfig& config, int lineId, Engine::Vector2 inputPosition,
                                        float inputTime, uint32_t seed) {
  MFN_ERR_FAIL_COND(!Engine::EventSystem::Current(), kLog,
                    "You have to add event system to the scene. e.g. from Kestrel UI");
  if (m_finalSnapshotInProgress) return;
  // Beginning an id that is already open ends that line at the new position and starts no other,
  // so an id never has two contexts.
  if (LineContext(lineId)) {
    EndLineAt(lineId, inputPosition, inputTime);
    return;
  }
  auto context = std::make_unique<Tools::PaintingBrushContext>(this, &config);
  context->ResetBrushContext(inputTime);
  context->AddPoint(inputPosition, false, inputTime);
  m_contextByLineId.emplace_back(lineId, std::move(context));
  // The first point counts as this pass's input. If a line begins and moves twice before the next
  // Render, both moves wait, and that Render runs three passes for it.
  m_linesWithNewInput.push_back(lineId);
  m_randomByLineId.emplace_back(lineId, Engine::Random::StateFromSeed(seed));
  if (m_recording) {
    // The brush settings are recorded as they stand when the line opens; a config without a brush
    // leaves the name unset.
    PaintingStrokeRecord::LineStart start;
    if (const Tools::PaintingBrush* brush = config.brush.Get()) start.brush = BrushRecordName(*brush);
    start.color = config.pointColor.Color();
    start.spacing = config.spacing;
    start.scale = config.scale;
    start.paintRegions = config.paintRegions;
    start.seed = seed;
    m_record.AddBegin(lineId, start, inputTime, inputPosition);
  }
}

// The last argument belongs to the interface and has no effect here: points outside the canvas are
// accepted too.
void PaintingCanvasController::ContinueLine(int lineId, Engine::Vector2 inputPosition, bool) {
  ContinueLineAt(lineId, inputPosition, Engine::Time::RealtimeSinceStartup());
}

void PaintingCanvasController::ContinueLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) {
  if (m_finalSnapshotInProgress) return;
  AddInput(lineId, inputPosition, false, inputTime);
}

void PaintingCanvasController::EndLine(int lineId, Engine::Vector2 inputPosition) {
  EndLineAt(lineId, inputPosition, Engine::Time::RealtimeSinceStartup());
}

void PaintingCanvasController::EndLineAt(int lineId, Engine::Vector2 inputPosition, float inputTime) {
  // The context test keeps a stray end, for a line never opened or already dropped, from asking
  // for a save.
  if (m_finalSnapshotInProgress || !LineContext(lineId)) return;
  AddInput(lineId, inputPosition, true, inputTime);
  // The save is due from now on, but the line stays open until Render has run its last point.
  m_createSnapshot = m_config && m_config->saveAndLoad();
}

// A brush graph takes one new input point per pass: the first input of a
// line since its last pass goes to its context at once, later ones wait for
// the render pass, which runs the graph once for each of them in order.
void PaintingCanvasController::AddInput(int lineId, Engine::Vector2 inputPosition, bool last, float inputTime) {
  Tools::PaintingBrushContext* context = LineContext(lineId);
  if (!context) return;
  // Recorded on arrival, before deciding whether the point waits, so the record keeps the order of
  // input. The Pass events from Render mark which points came before each pass.
  if (m_recording) {
    const float scale = context->LineConfig().scale;
    if (last)
      m_record.AddEnd(lineId, inputTime, inputPosition, scale);
    else
      m_record.AddPoint(lineId, inputTime, inputPosition, scale);
  }
  if (std::find(m_linesWithNewInput.begin(), m_linesWithNewInput.end(), lineId) != m_linesWithNewInput.end()) {
    m_waitingInputs.push_back({lineId, inputPosition, inputTime, last});
    return;
  }
  context->AddPoint(inputPosition, last, inputTime);
  m_linesWithNewInput.push_back(lineId);
}

void PaintingCanvasController::RunLinePasses(int lineId, Tools::PaintingBrushContext& context) {
  // The line draws its random numbers from its own sequence, so a replay
  // of the record jitters exactly as the live stroke did.
  auto random = std::find_if(m_randomByLineId.begin(), m_randomByLineId.end(),
                             [lineId](const auto& entry) { return entry.first == lineId; });
  // The engine has one global generator. The line's state is swapped in, stored back once the
  // passes have advanced it, and the global state is then restored, so other users of the
  // generator see no difference.
  const Engine::Random::State global = Engine::Random::GetState();
  // The iterator is used again after the passes, so a pass must not add or remove entries in
  // m_randomByLineId.
  if (random != m_randomByLineId.end()) Engine::Random::SetState(random->second);
  RunLinePassesWithOwnRandom(lineId, context);
  if (random != m_randomByLineId.end()) random->second = Engine::Random::GetState();
  Engine::Random::SetState(global);
}

void PaintingCanvasController::RunLinePassesWithOwnRandom(int lineId, Tools::PaintingBrushContext& context) {
  // The first pass runs even without new input, so an open line whose pointer rests still gets one
  // pass per Render.
  context.ApplyFilters();
  std::erase(m_linesWithNewInput, lineId);
  for (const WaitingInput& input : m_waitingInputs) {
    if (input.lineId != lineId) continue;
    context.AddPoint(input.position, input.last, input.time);
    context.ApplyFilters();
  }
  // Removed only after the loop, since erasing while iterating would invalidate it. Inputs of
  // other lines stay queued in their order.
  std::erase_if(m_waitingInputs, [lineId](const WaitingInput& input) { return input.lineId == lineId; });
}

void PaintingCanvasController::StampSticker(const std::string& name, Engine::Texture2D* art, Engine::Vector2 position,
                                            float scale, float rotation) {
  MFN_WARN_FAIL_COND(!art, kLog, "Sticker '" + name + "' has no picture; nothing is stamped");
  // Written as !(scale > 0) rather than scale <= 0, so that a NaN scale is refused as well.
  MFN_WARN_FAIL_COND(!(scale > 0) || !std::isfinite(position.x) || !std::isfinite(position.y), kLog,
                     "Sticker '" + name + "' has no size or place; nothing is stamped");
  if (!renderTexture()) return;
  // Comes after the checks, so a refused sticker leaves no trace in the record.
  if (m_recording) m_record.AddSticker(name, Engine::Time::RealtimeSinceStartup(), position, scale, rotation);
  m_stickers->Add(art, position, scale, rotation);
  RequestSave();
}

void PaintingCanvasController::Render(Engine::CommandBuffer& commandBuffer) {
  // Leaving early also keeps idle frames from adding Pass events to the record.
  if ((m_contextByLineId.empty() && m_stickers->Empty()) || !renderTexture()) return;
  commandBuffer.SetRenderTarget(renderTexture());
  commandBuffer.SetViewProjectionMatrices(m_cameraViewMatrix, m_cameraProjectionMatrix);
  if (m_recording) m_record.Add(PaintingStrokeRecord::EventType::Pass);
  // Stickers sit where brush stamps do: brushOffset in front of the canvas.
  if (!m_stickers->Empty()) m_stickers->Record(commandBuffer, *this, m_brushOffset + GetTransform()->Position().z);
  // Newest line first; a line whose last point has had its pass is dropped.
  std::vector<int> ids;
  // The ids are copied because finished lines are erased from m_contextByLineId inside the loop.
  // With lines opened as 4, 7, 9, the passes run 9, 7, 4.
  ids.reserve(m_contextByLineId.size());
  for (const auto& entry : m_contextByLineId) ids.push_back(entry.first);
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    Tools::PaintingBrushContext* context = LineContext(*it);
    if (!context) continue;
    RunLinePasses(*it, *context);
    if (context->IsLastPointInLine) {
      // This destroys the context, so `context` must not be used after it. The random state goes
      // too, and a later line with the same id starts from its own seed.
      std::erase_if(m_contextByLineId, [id = *it](const auto& entry) { return entry.first == id; });
      std::erase_if(m_randomByLineId, [id = *it](const auto& entry) { return entry.first == id; });
    }
  }
}

// ---- what the brush engine reads -------------------------------------------

Engine::Vector2 PaintingCanvasController::position() const {
  const Engine::Vector3 p = GetTransform()->Position();
  return {p.x, p.y};
}

Engine::CommandBuffer* PaintingCanvasController::commandBuffer() const {
  auto* logic = m_paintingLogic.Get();
  return logic ? logic->commandBuffer() : nullptr;
}

// Previews show only on a painting seen through a screen camera (not on a
// replay's), drawn in the drawing layer's place.
Engine::CommandBuffer* PaintingCanvasController::screenCommandBuffer() const {
  // Null when the logic, its screen camera or the drawing layer is absent, so callers must be
  // ready for no preview buffer.
  auto* logic = m_paintingLogic.Get();
  auto* drawing = m_layerDrawing.Get();
  return logic && logic->screenCamera() && drawing ? drawing->previewCommandBuffer() : nullptr;
}

Engine::Texture2D* PaintingCanvasController::maskTexture() const {
  const Engine::Sprite* mask = m_config ? m_config->maskSprite() : nullptr;
  return mask ? mask->GetTexture() : nullptr;
}

Engine::Texture2D* PaintingCanvasController::regionTexture() const {
  return m_config ? m_config->regionTexture() : nullptr;
}

bool PaintingCanvasController::IsOnPage(Engine::Vector2 worldPosition) const {
  if (m_canvasSize.x <= 0 || m_canvasSize.y <= 0) return false;
  const Engine::Vector2 c = position();
  // Turns the world position into 0 to 1 across the canvas. On a canvas 400 wide centred at x 100,
  // a point at x 200 gives 100 / 400 + 0.5 = 0.75, which is column 600 of a map 800 wide.
  const float u = (worldPosition.x - c.x) / m_canvasSize.x + 0.5f, v = (worldPosition.y - c.y) / m_canvasSize.y + 0.5f;
  // The upper edge is excluded because a value of 1 would index one pixel past the end of the map.
  if (u < 0 || u >= 1 || v < 0 || v >= 1) return false;
  // The region map is black outside the page; the mask is transparent there.
  if (const Engine::Texture2D* regions = regionTexture()) {
    // The region map decides alone when there is one; the mask is then not consulted. A pixel with
    // any colour channel above zero is on the page.
    const Engine::Color32 t = regions->GetPixel32(int(u * float(regions->Width())), int(v * float(regions->Height())));
    return t.r || t.g || t.b;
  }
  if (const Engine::Texture2D* mask = maskTexture())
    return mask->GetPixel32(int(u * float(mask->Width())), int(v * float(mask->Height()))).a > 0;
  return true;
}

// Matches what ClearDrawing puts back: the mask, or the background colour that also fills
// m_paperTexture. Without a mask it is null until Init has made that texture.
Engine::Texture2D* PaintingCanvasController::startingPicture() const {
  if (Engine::Texture2D* mask = maskTexture()) return mask;
  return m_paperTexture.get();
}

// Null until SetupCanvas has created the drawing layer, which is why the methods above test it
// before drawing.
Engine::RenderTexture* PaintingCanvasController::renderTexture() const {
  auto* layer = m_layerDrawing.Get();
  return layer ? layer->renderTexture() : nullptr;
}

}  // namespace FernHall::Games::Painting
