/*
 * Turns a camera's pose, orthographic size and target size into matrices and point conversions,
 * and keeps the list from which cameras are drawn. Enabling a camera installs the render system
 * and adds it to a shared list; AllCameras filters and sorts that list, and Main searches the
 * result. World points pass through view, then projection, then viewport, then pixels, and the
 * reverse conversions undo those steps. Drawing itself is handed to RenderSystem.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace Engine {

namespace {
LiveList<Camera>& EnabledCameras() {
  static LiveList<Camera> cameras("Engine.Cameras");
  return cameras;
}
// Shared by all cameras, so each gets a distinct number and equal depths still sort one fixed way.
int64_t s_nextOrder = 1;
}  // namespace

Camera::Camera() : m_order(s_nextOrder++) {}

// Covers a camera destroyed without a preceding OnDisable.
Camera::~Camera() { EnabledCameras().Remove(this); }

void Camera::OnEnable() {
  RenderSystem::Install();
  EnabledCameras().Add(this);
}

void Camera::OnDisable() { EnabledCameras().Remove(this); }

int Camera::PixelWidth() const {
  RenderTexture* t = m_targetTexture.Get();
  return t ? t->Width() : Screen::Width();
}

int Camera::PixelHeight() const {
  RenderTexture* t = m_targetTexture.Get();
  return t ? t->Height() : Screen::Height();
}

float Camera::Aspect() const {
  // Zero or a negative value means no override.
  if (m_aspect > 0) return m_aspect;
  int h = PixelHeight();
  return h > 0 ? float(PixelWidth()) / float(h) : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  // The inverse of the camera's pose (scale ignored), then z flipped so that
  // camera space looks along -z.
  Transform* t = GetTransform();
  Matrix4x4 pose = t ? Matrix4x4::TRS(t->Position(), t->Rotation(), {1, 1, 1}) : Matrix4x4::identity();
  return Matrix4x4::Scale({1, 1, -1}) * pose.inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  // Size 5 with aspect 2 gives h = 5 and w = 10, a view 20 units wide and 10 high.
  float h = m_orthographicSize, w = h * Aspect();
  return Matrix4x4::Ortho(-w, w, -h, h, m_near, m_far);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 cam = WorldToCameraMatrix().MultiplyPoint3x4(world);
  Vector3 clip = ProjectionMatrix().MultiplyPoint(cam);
  return {(clip.x + 1) * 0.5f, (clip.y + 1) * 0.5f, -cam.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float h = m_orthographicSize, w = h * Aspect();
  // Inverts the orthographic mapping by hand, so near and far play no part. With w = 10, viewport
  // x 0.75 gives 0.5 * 10 = 5 in camera space.
  Vector3 cam{(viewport.x * 2 - 1) * w, (viewport.y * 2 - 1) * h, -viewport.z};
  return WorldToCameraMatrix().inverse().MultiplyPoint3x4(cam);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * float(PixelWidth()), v.y * float(PixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  int w = PixelWidth(), h = PixelHeight();
  // A target without width or height maps to viewport 0 instead of dividing by zero.
  return ViewportToWorldPoint({w > 0 ? screen.x / float(w) : 0, h > 0 ? screen.y / float(h) : 0, screen.z});
}

void Camera::AddCommandBuffer(CameraEvent, CommandBuffer* buffer) {
  // Duplicates are kept, so a buffer added twice is listed twice.
  if (buffer) m_afterEverything.emplace_back(buffer);
}

void Camera::RemoveCommandBuffer(CameraEvent, CommandBuffer* buffer) {
  // Drops every entry for this buffer, and sweeps out entries whose buffer is gone.
  std::erase_if(m_afterEverything, [&](const Ref<CommandBuffer>& r) { return !r || r.Get() == buffer; });
}

void Camera::RemoveAllCommandBuffers() { m_afterEverything.clear(); }

std::vector<CommandBuffer*> Camera::GetCommandBuffers(CameraEvent) const {
  std::vector<CommandBuffer*> out;
  for (auto& r : m_afterEverything)
    if (CommandBuffer* b = r.Get()) out.push_back(b);
  return out;
}

void Camera::SetTargetTexture(RenderTexture* target) { m_targetTexture = target; }

void Camera::Render() { RenderSystem::RenderCamera(*this); }

void Camera::RenderClipped(const RectInt& pixels) { RenderSystem::RenderCamera(*this, &pixels); }

Camera* Camera::Main() {
  // With several tagged cameras, the lowest depth wins, then the earliest created.
  for (Camera* c : AllCameras())
    if (c->GetGameObject() && c->GetGameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (Camera* c : EnabledCameras().Items())
    if (c->IsActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    return a->m_depth != b->m_depth ? a->m_depth < b->m_depth : a->m_order < b->m_order;
  });
  return out;
}

}  // namespace Engine
