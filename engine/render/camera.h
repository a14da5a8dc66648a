#pragma once
// Camera: an orthographic view of the scene drawn every frame, in depth order,
// into its target texture or the screen. World x is right, y is up, the
// camera looks along +z; WorldToCameraMatrix and ProjectionMatrix follow the
// usual right-handed view convention (camera space looks along -z, clip space
// in [-1, 1]), so matrices taken from a camera and handed to a command buffer
// reproduce that camera exactly.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

namespace Engine {

class CommandBuffer;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };  // Skybox clears like SolidColor
enum class CameraEvent { AfterEverything };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  bool Orthographic() const { return true; }  // the rasterizer is orthographic only
  float OrthographicSize() const { return m_orthographicSize; }  // half the view height, world units
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  // Width / height; follows the target unless set explicitly.
  float Aspect() const;
  void SetAspect(float aspect) { m_aspect = aspect; }
  void ResetAspect() { m_aspect = 0; }
  float NearClipPlane() const { return m_near; }
  void SetNearClipPlane(float d) { m_near = d; }
  float FarClipPlane() const { return m_far; }
  void SetFarClipPlane(float d) { m_far = d; }
  float Depth() const { return m_depth; }  // lower draws first
  void SetDepth(float depth) { m_depth = depth; }
  CameraClearFlags ClearFlags() const { return m_clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
  Color BackgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(const Color& c) { m_backgroundColor = c; }
  int CullingMask() const { return m_cullingMask; }  // bit i: draws objects on layer i
  void SetCullingMask(int mask) { m_cullingMask = mask; }
  RenderTexture* TargetTexture() const { return m_targetTexture.Get(); }
  void SetTargetTexture(RenderTexture* target);

  // Size of the target (texture or screen) in pixels.
  int PixelWidth() const;
  int PixelHeight() const;

  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  // Screen points: pixels from the bottom left of the target, z = world
  // distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  // Buffers run at `event`, after everything else the camera draws. Weak:
  // a destroyed buffer drops out.
  void AddCommandBuffer(CameraEvent event, CommandBuffer* buffer);
  void RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer);
  void RemoveAllCommandBuffers();
  std::vector<CommandBuffer*> GetCommandBuffers(CameraEvent event) const;

  // Renders this camera now (also when disabled), as the frame loop does.
  void Render();
  // Renders only the target pixels inside `pixels` (from the bottom left):
  // they come out as Render draws them, and the pixels outside keep what
  // they held. For a camera that draws only what it saw change (a picture
  // replayed stroke by stroke). A camera on the screen renders whole.
  void RenderClipped(const RectInt& pixels);

  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* Main();
  // Enabled cameras in drawing order (depth, then creation order).
  static std::vector<Camera*> AllCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_orthographicSize = 5;
  float m_aspect = 0;  // 0: from the target
  float m_near = 0.3f, m_far = 1000;
  float m_depth = 0;
  CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
  Color m_backgroundColor{0.19f, 0.30f, 0.47f, 0};
  int m_cullingMask = -1;
  Ref<RenderTexture> m_targetTexture;
  std::vector<Ref<CommandBuffer>> m_afterEverything;
  int64_t m_order = 0;  // creation order, for stable sorting
  friend class RenderSystem;
};

}  // namespace Engine
