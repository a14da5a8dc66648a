#pragma once
// PaintingViewFitter: keeps the painting screen's layout whole on screens
// narrower than it was drawn for. The page, tools and palette are laid out
// for a 4:3 screen and scale with its height; on a narrower screen (a tall
// window, a tablet held upright) each camera's view grows taller instead, so
// the layout's full width fits and the sky shows above and below. The UI
// does the same through its scaler and a band of the layout's height
// (`Band`). Checked every frame, so a resized window follows.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace MFN::Painting {

class PaintingViewFitter : public Engine::Component {
 public:
  static constexpr float c_layoutAspect = 4.0f / 3.0f;  // width over height the layout is drawn for

  // A camera and its half height on a screen at least as wide as the layout.
  void AddCamera(Engine::Camera* camera, float orthographicSize);
  // The half height a camera needs on a screen of that size.
  static float OrthographicSize(float wideSize, int screenWidth, int screenHeight);
  // Makes `band` span the width of its parent and the layout's height (`height` layout units), centred.
  static void Band(Engine::RectTransform& band, float height);

  void Fit();

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  struct Fitted {
    Engine::Ref<Engine::Camera> camera;
    float wideSize;
  };
  std::vector<Fitted> m_cameras;
};

}  // namespace MFN::Painting
