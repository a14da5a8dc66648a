#pragma once
// Canvas: the root of a UI tree. It sizes its RectTransform to the screen
// (divided by its scale factor) and places it over the screen (overlay) or
// in front of a camera (camera mode), or leaves it in the world. Its
// graphics draw in tree order, later ones on top.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace Engine {

class Camera;
class Graphic;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode GetRenderMode() const { return m_mode; }
  void SetRenderMode(RenderMode m) { m_mode = m; }
  // The camera of camera mode (and the event camera of world space).
  Camera* WorldCamera() const { return m_camera.Get(); }
  void SetWorldCamera(Camera* c);
  // Distance in front of the camera, world units (camera mode).
  float PlaneDistance() const { return m_planeDistance; }
  void SetPlaneDistance(float d) { m_planeDistance = d; }
  int SortingLayer() const { return m_sortingLayer; }
  void SetSortingLayer(int layer) { m_sortingLayer = layer; }
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  // Screen pixels per canvas unit (a CanvasScaler sets it).
  float ScaleFactor() const { return m_scaleFactor; }
  void SetScaleFactor(float f) { m_scaleFactor = f > 1e-4f ? f : 1e-4f; }
  float ReferencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float v) { m_referencePixelsPerUnit = v; }

  // Applies the scaler, sizes and places the root, then lays out every element.
  void UpdateLayout();
  // The world point under a screen position on the canvas's plane; false if
  // the canvas cannot be seen (camera mode without a camera).
  bool ScreenToWorld(Vector2 screen, Vector3& world) const;
  // The world-space point's screen position (for scripts tapping on objects).
  bool WorldToScreen(Vector3 world, Vector2& screen) const;
  // The screen position of a UI element's centre, seen through its canvas
  // (laid out first); none for an object without a rect or a canvas.
  static std::optional<Vector2> ScreenCentreOf(GameObject* element);
  // Camera whose view the canvas is seen in; none for overlays.
  Camera* EventCamera() const;
  // Active and enabled graphics of this canvas (not of nested canvases), in draw order.
  std::vector<Graphic*> GraphicsInOrder() const;

  // Enabled canvases, in the order they were enabled.
  static std::vector<Canvas*> All();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { UpdateLayout(); }

 private:
  RenderMode m_mode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_camera;
  float m_planeDistance = 100;
  int m_sortingLayer = 0;
  int m_sortingOrder = 0;
  float m_scaleFactor = 1;
  float m_referencePixelsPerUnit = 100;
};

}  // namespace Engine
