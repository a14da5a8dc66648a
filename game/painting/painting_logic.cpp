/*
 * Drives the painting scene. Awake starts an asynchronous load of one page asset; the load's
 * callback then picks a camera, replaces the canvases and moves the state machine to the intro, so
 * m_activePageConfig stays empty until that callback has run. Tool choices pass through
 * DoSelectTool, which stores the tool, enters its state and then tells the listeners. Undo, redo
 * and fresh page end running fills before they touch the page. An active capture state holds all
 * of this back: tool selection and page edits are dropped, and leaving the scene is first offered
 * to the capture.
 */
#include "game/painting/painting_logic.h"

#include <algorithm>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log_tag.h"
#include "engine/core/object_templates.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "game/painting/painting_state_capture.h"
#include "game/shell/analytics_helper.h"
#include "game/shell/manager.h"
#include "loading/loading_manager.h"
#include "painting/brush/fill/painting_fill_processor.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_screen_camera_controller.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingLogic"};

namespace MFN::Painting {

using FernHall::Audio::AudioGroup;
using FernHall::Audio::AudioManager;
using FernHall::Games::Painting::PaintingCanvasController;
using FernHall::Games::Painting::PaintingScreenCameraController;

std::string PaintingLogic::ConfigAddress(const std::string& folder, Globals::CHARACTERS character, int page) {
  return folder + "/PaintingConfig-" + Globals::Name(character) + "-" + std::to_string(page) + ".asset";
}

// A width of zero or less is answered before the division. A rectangular page on a 1920x1080
// screen gives 0.5625 and zooms; on 1024x768 it gives 0.75 and keeps the default camera.
bool PaintingLogic::UseZoomedCamera(PaintingShape shape, int screenWidth, int screenHeight) {
  if (shape != PaintingShape::Rectangular || screenWidth <= 0) return false;
  return float(screenHeight) / float(screenWidth) < 0.65f;
}

void PaintingLogic::Awake() {
  FernHall::Games::Painting::PaintingLogic::Awake();
  // Fetched before LoadConfig, because the load's callback ends in GoToIntroState, which does
  // nothing without a state machine.
  m_stateMachine = GetComponent<Engine::SceneStateMachine>();
  LoadConfig();
  AudioManager::Instance()->PlayMusic(m_music);
}

void PaintingLogic::OnEnable() {
  FernHall::Games::Painting::PaintingLogic::OnEnable();
  AnalyticsHelper::LogScreen(Globals::SCENE_NAMES::s04_Painting);
  AnalyticsHelper::LogPaintingOpened(Manager::Instance()->Character());
}

void PaintingLogic::OnDestroy() {
  FernHall::Games::Painting::PaintingLogic::OnDestroy();
  m_activePageConfig.reset();
  // A load that never started has no valid handle and nothing to release. The handle is emptied
  // afterwards so it cannot be released a second time.
  if (m_configLoadHandle.IsValid()) Engine::AssetLoader::Release(m_configLoadHandle);
  m_configLoadHandle = {};
}

void PaintingLogic::LoadConfig() {
  // Must come before the load below, which asks for this asset type.
  PaintingPageConfig::RegisterAssetType();
  // A page from the colouring book when one was picked, else the character's page.
  const std::string& book = Manager::Instance()->BookPage();
  const std::string address = book.empty() ? ConfigAddress(m_assetConfigsPath, Manager::Instance()->Character(), 0) : book;
  // Kept because ReplayLink stores it as the page a replay has to load again.
  m_configAddress = address;
  // The load can finish after this object is gone. The callback therefore goes through a Ref and
  // does nothing when Get() returns null.
  Engine::Ref<PaintingLogic> self(this);
  m_configLoadHandle = Engine::AssetLoader::LoadAssetsAsync<PaintingPageConfig>(
      address, [self](const std::shared_ptr<PaintingPageConfig>& config) {
        if (PaintingLogic* me = self.Get()) me->HandleConfigLoaded(config);
      });
  if (!m_configLoadHandle.IsValid()) kLog.Warning("Config Load Failed! " + address);
}

void PaintingLogic::HandleConfigLoaded(const std::shared_ptr<PaintingPageConfig>& config) {
  if (!config) return;
  // Stored first, since SetDisplay and CreateCanvases read the page from this member. LoadComplete
  // comes last because it enters the intro, which should find the canvases in place.
  m_activePageConfig = config;
  SetDisplay();
  ClearCanvases();
  CreateCanvases();
  LoadComplete();
}

void PaintingLogic::SetDisplay() {
  SetCamera(UseZoomedCamera(m_activePageConfig->shape(), Engine::Screen::Width(), Engine::Screen::Height()));
}

void PaintingLogic::SetCamera(bool zoomed) {
  Engine::GameObject* active = zoomed ? m_cameraZoomed.Get() : m_cameraDefault.Get();
  Engine::GameObject* inactive = zoomed ? m_cameraDefault.Get() : m_cameraZoomed.Get();
  // The other camera goes off before the chosen one comes on, so the two are not active together.
  // The base class and the UI canvas are then both pointed at the chosen camera.
  if (inactive) inactive->SetActive(false);
  if (!active) return;
  active->SetActive(true);
  SetScreenCamera(active->GetComponent<PaintingScreenCameraController>());
  if (Engine::Canvas* ui = m_uiController.Get()) ui->SetWorldCamera(active->GetComponent<Engine::Camera>());
}

void PaintingLogic::ClearCanvases() {
  Engine::Transform* container = m_canvasContainer.Get();
  if (!container) return;
  // Gathered before anything is destroyed, so that walking the container by index does not depend
  // on what Destroy does to its child list.
  std::vector<Engine::GameObject*> children;
  for (int i = 0; i < container->ChildCount(); ++i) children.push_back(container->GetChild(i)->GetGameObject());
  for (Engine::GameObject* child : children) Engine::GameObject::Destroy(child);
}

void PaintingLogic::CreateCanvases() {
  // Qualified because this class's own ClearCanvases hides the base one. HandleConfigLoaded has
  // already called the own version, which destroys the objects under the container; this call
  // clears what the base class keeps.
  FernHall::Games::Painting::PaintingLogic::ClearCanvases();
  Engine::Transform* parent = m_canvasContainer.Get() ? m_canvasContainer.Get() : GetTransform();
  const auto& entries = m_activePageConfig->canvases();
  for (int i = 0; i < int(entries.size()); ++i) {
    Engine::GameObject* go = nullptr;
    // A template that is unset or not registered falls back to a bare object. Either way the
    // controller is added below if the object lacks one.
    if (!m_canvasTemplate.empty() && Engine::ObjectTemplates::Has(m_canvasTemplate))
      go = Engine::ObjectTemplates::Instantiate(m_canvasTemplate, parent);
    else
      go = Engine::GameObject::Create("Canvas", parent);
    auto* canvas = go ? go->GetComponent<PaintingCanvasController>() : nullptr;
    if (!canvas && go) canvas = go->AddComponent<PaintingCanvasController>();
    if (!canvas) continue;
    // Book pages keep an icon of their painting for the page picker's thumbnails.
    if (!Manager::Instance()->BookPage().empty()) canvas->m_saveThumbnail = true;
    // The id joins page name and index: the second canvas of page "Nib-0" becomes "Nib-0-1". The
    // entry pointer leads into the page config, which m_activePageConfig keeps alive until
    // OnDestroy.
    canvas->Init(this, &entries[i], m_activePageConfig->name() + "-" + std::to_string(i), i);
    AddCanvas(canvas);
  }
}

std::optional<FernHall::Games::Painting::PaintingReplayLink> PaintingLogic::ReplayLink() const {
  using FernHall::Games::Painting::PaintingStrokeRecord;
  // All or nothing: canvases that are gone or not initialised are skipped, but one initialised
  // canvas without a whole record means no link for the entire page.
  if (!m_activePageConfig) return std::nullopt;
  FernHall::Games::Painting::PaintingReplayLink link;
  link.page = m_configAddress;
  for (const auto& ref : canvases()) {
    const PaintingCanvasController* canvas = ref.Get();
    if (!canvas || !canvas->IsInitialised()) continue;
    std::string error;
    auto events = PaintingStrokeRecord::Parse(canvas->strokeRecord().Bytes(), error);
    // False both when the record cannot be parsed and when it holds a Resume event anywhere, since
    // such a record does not start from the page's starting picture.
    const bool reachesBack = events && std::none_of(events->begin(), events->end(), [](const auto& e) {
                               return e.type == PaintingStrokeRecord::EventType::Resume;
                             });
    if (!reachesBack) {
      kLog.Info("Canvas " + canvas->id() + " has no whole stroke record; the picture is kept without a replay");
      return std::nullopt;
    }
    link.canvases.push_back({canvas->index(), canvas->id(), canvas->position(), canvas->strokeRecord().Bytes(), {}});
  }
  if (link.canvases.empty()) return std::nullopt;
  return link;
}

void PaintingLogic::LoadComplete() {
  AudioManager* audio = AudioManager::Instance();
  // Asked for before PlayMusic, so the half-second fade is aimed at what is already playing rather
  // than at the track started next.
  audio->FadeOutAll(AudioGroup::MUSIC, 0.5f);
  audio->PlayMusic(m_music);
  Engine::Log::Info(">>>>>>>>>>>>>>>>>>> painting complete");
  Fernhall::Loading::LoadingManager::Instance()->ManualLoadingComplete();
  GoToIntroState();
}

void PaintingLogic::GoToIntroState() {
  if (auto* m = m_stateMachine.Get()) m->ChangeState(m_introState.Get());
}
void PaintingLogic::GoToDrawState() {
  if (auto* m = m_stateMachine.Get()) m->ChangeState(m_drawState.Get());
}
void PaintingLogic::GoToCaptureState() {
  if (auto* m = m_stateMachine.Get()) m->ChangeState(m_captureState.Get());
}

void PaintingLogic::SelectTool(PaintingToolType toolType) {
  Engine::SceneStateMachine* machine = m_stateMachine.Get();
  // Only this entry point refuses during a capture. GoToLastState calls DoSelectTool directly and
  // so can still move from the capture state back to the last tool.
  if (machine && m_captureState && machine->CurrentState() == m_captureState.Get()) return;
  DoSelectTool(toolType);
}

void PaintingLogic::DoSelectTool(PaintingToolType toolType) {
  // Any type other than Sticker and Bucket uses the draw state.
  Engine::GameObject* target = toolType == PaintingToolType::Sticker  ? m_stickerState.Get()
                               : toolType == PaintingToolType::Bucket ? m_bucketState.Get()
                                                                      : m_drawState.Get();
  // Chosen before the states change, so the state left knows whether its
  // tool is still the chosen one (a capture runs over it) or was put away.
  m_currentSelectedTool = toolType;
  CheckActiveState(target);
  // Sent even when CheckActiveState changed nothing, so listeners also hear of a tool that was
  // picked again.
  if (EVENT_TOOL_SELECTED.HasListeners()) EVENT_TOOL_SELECTED(toolType);
}

void PaintingLogic::CheckActiveState(Engine::GameObject* target) {
  // A state that is already active is left running instead of being entered anew.
  if (!target || target->ActiveInHierarchy()) return;
  if (auto* m = m_stateMachine.Get()) m->ChangeState(target);
}

void PaintingLogic::ChangeColor(const PaintingPointColor& color) {
  // The colour is not stored here, so a listener that subscribes later does not learn the current
  // one from this class.
  if (EVENT_COLOR_SELECTED.HasListeners()) EVENT_COLOR_SELECTED(color);
}

bool PaintingLogic::IsCapturing() const {
  auto* capture = m_captureState.Get();
  return capture && capture->ActiveInHierarchy();
}

void PaintingLogic::FinishFills() {
  auto* bucket = m_bucketState.Get();
  if (!bucket) return;
  // Looked up on each call, so processors added since the last call are included.
  for (auto* processor : bucket->GetComponentsInChildren<FernHall::Games::Painting::PaintingFillProcessor>(true))
    processor->Finish();
}

void PaintingLogic::UE_Undo() {
  if (IsCapturing()) return;
  FinishFills();
  Undo();
}

void PaintingLogic::UE_Redo() {
  if (IsCapturing()) return;
  FinishFills();
  Redo();
}

void PaintingLogic::UE_FreshPage() {
  if (IsCapturing()) return;
  FinishFills();
  ClearPage();
}

void PaintingLogic::GoBackToRoom() {
  // A capture under way is finished first (the picture taken at once and
  // kept); it leaves the page itself once the picture is saved.
  if (auto* captureObject = m_captureState.Get(); captureObject && captureObject->ActiveInHierarchy())
    if (auto* capture = captureObject->GetComponent<PaintingStateCapture>(); capture && capture->FinishThenLeave())
      return;
  // A book page goes back to the book's page picker, a character's page to the map.
  const std::string scene = Manager::Instance()->BookPage().empty()
                                ? Globals::Name(Globals::SCENE_NAMES::s03_ComputerMap)
                                : std::string(Globals::kBookScene);
  Fernhall::Loading::LoadingManager::Instance()->Show(Engine::SceneManager::LoadSceneAsync(scene));
}

}  // namespace MFN::Painting
