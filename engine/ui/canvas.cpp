#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/render/render_texture.h"  // camera.h needs it complete
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
LiveList<Canvas>& Canvases() {
  static LiveList<Canvas> list("Engine.Canvases");
  return list;
}
}  // namespace

std::vector<Canvas*> Canvas::All() { return Canvases().Items(); }

void Canvas::SetWorldCamera(Camera* c) { m_camera = c; }

void Canvas::Awake() {
  EnsureRectTransform(GetGameObject());
  if (!GetComponent<CanvasRenderer>()) GetGameObject()->AddComponent<CanvasRenderer>();
}

void Canvas::OnEnable() {
  Canvases().Add(this);
  UpdateLayout();
}

void Canvas::OnDisable() { Canvases().Remove(this); }

Camera* Canvas::EventCamera() const {
  if (m_mode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = m_camera.Get()) return c;
  return m_mode == RenderMode::WorldSpace ? Camera::Main() : nullptr;
}

void Canvas::UpdateLayout() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // Only a root canvas follows the screen; a nested one is an ordinary element.
  Transform* parent = GetTransform()->Parent();
  bool nested = parent && parent->GetGameObject()->GetComponentInParent<Canvas>();
  if (nested || m_mode == RenderMode::WorldSpace) {
    rt->ApplyLayout();
    return;
  }
  Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  Camera* cam = m_camera.Get();
  // A camera canvas covers what its camera draws into (the screen or its target texture).
  if (m_mode == RenderMode::ScreenSpaceCamera && cam) screen = {float(cam->PixelWidth()), float(cam->PixelHeight())};
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) scaler->Apply(*this, screen);
  Transform* t = GetTransform();
  if (m_mode == RenderMode::ScreenSpaceCamera && cam) {
    // World units per screen pixel of the camera's view, so one canvas unit
    // still covers ScaleFactor() pixels.
    float unitsPerPixel = 2 * cam->OrthographicSize() / std::max(1.0f, screen.y);
    Transform* ct = cam->GetTransform();
    t->SetRotation(ct->Rotation());
    t->SetPosition(ct->Position() + ct->TransformDirection({0, 0, m_planeDistance}));
    Vector3 lossyParent = parent ? parent->LossyScale() : Vector3::one();
    float s = unitsPerPixel * m_scaleFactor;
    t->SetLocalScale({s / lossyParent.x, s / lossyParent.y, s / lossyParent.z});
  } else {
    // Overlay: canvas world space is screen pixels, origin at the bottom left.
    t->SetRotation(Quaternion());
    t->SetPosition({screen.x / 2, screen.y / 2, 0});
    t->SetLocalScale(Vector3::one() * m_scaleFactor);
  }
  rt->SetPivot({0.5f, 0.5f});
  rt->SetRootSize(screen / m_scaleFactor);
}

bool Canvas::ScreenToWorld(Vector2 screen, Vector3& world) const {
  if (m_mode == RenderMode::ScreenSpaceOverlay) {
    world = {screen.x, screen.y, 0};
    return true;
  }
  Camera* cam = EventCamera();
  if (!cam) return false;
  // The canvas plane's distance in front of the camera, along its view.
  Vector3 local = cam->GetTransform()->InverseTransformPoint(GetTransform()->Position());
  world = cam->ScreenToWorldPoint({screen.x, screen.y, local.z});
  return true;
}

std::optional<Vector2> Canvas::ScreenCentreOf(GameObject* element) {
  auto* rt = element ? element->GetComponent<RectTransform>() : nullptr;
  Canvas* canvas = rt ? element->GetComponentInParent<Canvas>() : nullptr;
  if (!canvas) return std::nullopt;
  canvas->UpdateLayout();
  auto c = rt->GetWorldCorners();
  Vector2 screen;
  if (!canvas->WorldToScreen((c[0] + c[2]) * 0.5f, screen)) return std::nullopt;
  return screen;
}

bool Canvas::WorldToScreen(Vector3 world, Vector2& screen) const {
  if (m_mode == RenderMode::ScreenSpaceOverlay) {
    screen = {world.x, world.y};
    return true;
  }
  Camera* cam = EventCamera();
  if (!cam) return false;
  screen = Vector2(cam->WorldToScreenPoint(world));
  return true;
}

std::vector<Graphic*> Canvas::GraphicsInOrder() const {
  std::vector<Graphic*> out;
  // Pre-order: a parent draws before its children, siblings in order.
  auto visit = [&](auto& self, const GameObject* go) -> void {
    if (!go->ActiveInHierarchy()) return;
    if (go != GetGameObject())
      if (auto* nested = go->GetComponent<Canvas>(); nested && nested->Enabled()) return;  // draws itself
    for (Graphic* g : go->GetComponents<Graphic>())
      if (g->IsActiveAndEnabled()) out.push_back(g);
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) self(self, t->GetChild(i)->GetGameObject());
  };
  visit(visit, GetGameObject());
  return out;
}

}  // namespace Engine
