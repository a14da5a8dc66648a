#include "engine/render/render_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/frame_costs.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/detail/draw.h"
#include "engine/render/detail/fill.h"
#include "engine/render/detail/retained.h"
#include "engine/render/detail/retained_frame.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace Engine {

namespace {
struct Overlay {
  int id;
  int order;
  RenderSystem::OverlayDrawer drawer;
};
std::vector<Overlay>& Overlays() {
  static std::vector<Overlay> overlays;
  return overlays;
}
int s_nextOverlay = 1;
int s_frames = 0;
// The screen starts each frame black. The fill is put off until something
// would see it: usually the first camera clears the whole screen itself, and
// clearing it twice is a good part of a frame's cost.
bool s_screenClearPending = false;

void FillTarget(RenderTexture& t, Color32 c) {
  if (auto* recorder = detail::RetainedRecorder::For(t)) {
    recorder->RecordFill(c);
    return;
  }
  detail::FillPixels(t.PixelData(), size_t(t.Width()) * t.Height(), c);
}

void ClearPendingScreen() {
  if (!s_screenClearPending) return;
  s_screenClearPending = false;
  FillTarget(Screen::Image(), Color32(0, 0, 0, 255));
}

bool ClearsColour(const Camera& camera) {
  return camera.ClearFlags() == CameraClearFlags::SolidColor || camera.ClearFlags() == CameraClearFlags::Skybox;
}
}  // namespace

void RenderSystem::Install() {
  App::EnsureHook(
      FramePhase::Render, "Engine.Render", [] { RenderFrame(); },
      [] {
        Overlays().clear();
        s_frames = 0;
        s_screenClearPending = false;
        detail::RetainedRecorder::Reset();
        RenderPipelineManager::BeginCameraRendering().Clear();
        RenderPipelineManager::EndCameraRendering().Clear();
      });
}

void RenderSystem::RenderFrame() {
  RenderTexture& screen = Screen::Image();
  s_screenClearPending = screen.Create();
  // Draws into the screen are recorded and drawn at the end, where they changed.
  detail::RetainedRecorder::BeginFrame(screen);
  std::vector<Ref<Camera>> cameras;
  for (Camera* c : Camera::AllCameras()) cameras.emplace_back(c);
  {
    FrameCosts::Scope cost("cameras");
    for (auto& ref : cameras)
      if (Camera* c = ref.Get(); c && c->IsActiveAndEnabled()) RenderCamera(*c);
  }
  ClearPendingScreen();
  detail::RetainedRecorder::MarkOverlayStart();
  if (!Overlays().empty()) {
    std::vector<Overlay> overlays = Overlays();  // drawers may add or remove overlays
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    RenderView view = RenderView::PixelSpace(&screen);
    FrameCosts::Scope cost("screen overlays");
    for (auto& o : overlays) o.drawer(view);
  }
  const bool retained = detail::RetainedRecorder::For(screen) != nullptr;
  detail::RetainedRecorder::EndFrame();  // a retained frame marks what it redrew
  if (!retained) screen.MarkChanged();
  ++s_frames;
}

void RenderSystem::RenderCamera(Camera& camera, const RectInt* clip) {
  Ref<Camera> alive(&camera);
  // The screen renders whole: its retained frame redraws only what changed.
  RectInt cut;
  if (RenderTexture* t = camera.TargetTexture(); t && clip) {
    cut = detail::Intersect(*clip, RectInt(0, 0, t->Width(), t->Height()));
    clip = &cut;
  } else {
    clip = nullptr;
  }
  // Listeners of the camera's start may draw into the screen: unless this
  // camera clears it all anyway, it must be black by then.
  if (!camera.TargetTexture() && !ClearsColour(camera)) ClearPendingScreen();
  ScriptableRenderContext context = clip ? ScriptableRenderContext(&camera, *clip) : ScriptableRenderContext(&camera);
  RenderPipelineManager::BeginCameraRendering().Raise(context, &camera);
  if (!alive) return;
  RenderTexture* target = camera.TargetTexture() ? camera.TargetTexture() : &Screen::Image();
  if (!target->Create()) return;
  const bool toScreen = target == &Screen::Image();
  if (ClearsColour(camera)) {
    Color32 bg(camera.BackgroundColor());
    if (toScreen) bg.a = 255, s_screenClearPending = false;  // the screen stays opaque
    if (clip)
      detail::FillRect(*target, *clip, bg);
    else
      FillTarget(*target, bg);
  } else if (toScreen) {
    ClearPendingScreen();
  }
  RenderView view{target, camera.WorldToCameraMatrix(), camera.ProjectionMatrix(), &camera};
  if (clip) view.scissored = true, view.scissor = *clip;
  std::vector<Ref<Renderer>> renderers;
  for (Renderer* r : Renderer::SortedFor(camera)) renderers.emplace_back(r);
  for (auto& r : renderers)
    if (Renderer* renderer = r.Get()) renderer->Draw(view);
  context.Submit();
  for (CommandBuffer* buffer : camera.GetCommandBuffers(CameraEvent::AfterEverything))
    detail::ExecuteAll(buffer->Commands(), detail::StateFor(target, view.view, view.projection, &camera, clip));
  if (clip)
    target->MarkChanged(*clip);
  else if (!detail::RetainedRecorder::For(*target))
    target->MarkChanged();
  if (alive) RenderPipelineManager::EndCameraRendering().Raise(context, &camera);
}

int RenderSystem::AddScreenOverlay(int order, OverlayDrawer drawer) {
  Install();
  int id = s_nextOverlay++;
  Overlays().push_back({id, order, std::move(drawer)});
  return id;
}

void RenderSystem::RemoveScreenOverlay(int id) {
  std::erase_if(Overlays(), [id](const Overlay& o) { return o.id == id; });
}

int RenderSystem::FrameCount() { return s_frames; }

}  // namespace Engine
