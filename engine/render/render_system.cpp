#include "engine/render/render_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/app.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/detail/draw.h"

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
}  // namespace

void RenderSystem::Install() {
  if (App::HasHook("render")) return;
  App::AddHook(FramePhase::Render, "render", [] { RenderFrame(); });
  App::AddResetHook("render", [] {
    Overlays().clear();
    s_frames = 0;
    RenderPipelineManager::BeginCameraRendering().Clear();
    RenderPipelineManager::EndCameraRendering().Clear();
  });
}

void RenderSystem::RenderFrame() {
  RenderTexture& screen = Screen::Image();
  screen.Create();
  std::fill(screen.PixelData(), screen.PixelData() + size_t(screen.Width()) * screen.Height(),
            Color32(0, 0, 0, 255));
  std::vector<Ref<Camera>> cameras;
  for (Camera* c : Camera::AllCameras()) cameras.emplace_back(c);
  for (auto& ref : cameras)
    if (Camera* c = ref.Get(); c && c->IsActiveAndEnabled()) RenderCamera(*c);
  if (!Overlays().empty()) {
    std::vector<Overlay> overlays = Overlays();  // drawers may add or remove overlays
    std::stable_sort(overlays.begin(), overlays.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    RenderView view = RenderView::PixelSpace(&screen);
    for (auto& o : overlays) o.drawer(view);
  }
  screen.MarkChanged();
  ++s_frames;
}

void RenderSystem::RenderCamera(Camera& camera) {
  Ref<Camera> alive(&camera);
  ScriptableRenderContext context(&camera);
  RenderPipelineManager::BeginCameraRendering().Raise(context, &camera);
  if (!alive) return;
  RenderTexture* target = camera.TargetTexture() ? camera.TargetTexture() : &Screen::Image();
  if (!target->Create()) return;
  if (camera.ClearFlags() == CameraClearFlags::SolidColor || camera.ClearFlags() == CameraClearFlags::Skybox) {
    Color32 bg(camera.BackgroundColor());
    if (target == &Screen::Image()) bg.a = 255;  // the screen stays opaque
    std::fill(target->PixelData(), target->PixelData() + size_t(target->Width()) * target->Height(), bg);
  }
  RenderView view{target, camera.WorldToCameraMatrix(), camera.ProjectionMatrix(), &camera};
  std::vector<Ref<Renderer>> renderers;
  for (Renderer* r : Renderer::SortedFor(camera)) renderers.emplace_back(r);
  for (auto& r : renderers)
    if (Renderer* renderer = r.Get()) renderer->Draw(view);
  context.Submit();
  for (CommandBuffer* buffer : camera.GetCommandBuffers(CameraEvent::AfterEverything))
    detail::ExecuteAll(buffer->Commands(), detail::StateFor(target, view.view, view.projection, &camera));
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
