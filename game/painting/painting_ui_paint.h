#pragma once
// The palette: PaintingUIPaintController keeps the selected colour button
// and writes its colour into the shared line configuration;
// PaintingUIPaintButton is one colour with a selection ring;
// PaintingUIPaintLayoutGroup lays the buttons out in a zig-zag column.
#include <string>
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "painting/brush/painting_point_color.h"

namespace MFN::Painting {

class PaintingLogic;
class PaintingUIPaintButton;

class PaintingUIPaintController : public Engine::Component {
 public:
  Engine::Ref<PaintingLogic> m_paintingLogic;
  Engine::Ref<PaintingUIPaintButton> m_defaultColour;  // optional
  Engine::Ref<Engine::Transform> m_coloursTransform;
  std::string m_colourTemplate;                         // object template of one palette button
  std::string m_colours = "#6AD37B,#8429E7,#FF3234,#FEC80A,#2D4158,#59AEDD,#C646A3,#FE9923,#EEF3FB";

  void SetDefault();
  // Shows the palette buttons one after another, 0.1 s apart from `delay`.
  void Show(float delay);
  void SetPaint(PaintingUIPaintButton* button);
  PaintingUIPaintButton* selectedPaint() const { return m_selectedPaint.Get(); }

 private:
  Engine::Ref<PaintingUIPaintButton> m_selectedPaint;
};

class PaintingUIPaintButton : public Engine::Component,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler,
                              public Engine::IPointerClickHandler {
 public:
  Engine::Ref<PaintingUIPaintController> m_paintController;
  Engine::Ref<Engine::Image> m_image;    // shows the colour
  Engine::Ref<Engine::Image> m_outline;  // the selection ring
  Engine::Color m_colour = Engine::Color::white();
  Engine::AssetKey m_sfxTap;

  const FernHall::Games::Painting::Tools::PaintingPointColor& pointColor() const { return m_pointColor; }

  void Select();
  void Deselect();
  void Show(float delay);
  // Binds the button to `controller` with the colour `hex` ("#6AD37B"); a
  // string that is not an HTML colour is logged and leaves the colour as it was.
  void Setup(PaintingUIPaintController* controller, const std::string& hex);

  void OnPointerDown(Engine::PointerEventData&) override {}
  void OnPointerClick(Engine::PointerEventData& data) override;
  void OnPointerUp(Engine::PointerEventData&) override {}

 protected:
  void Awake() override;

 private:
  void UpdateIconColor();
  FernHall::Games::Painting::Tools::PaintingPointColor m_pointColor =
      FernHall::Games::Painting::Tools::PaintingPointColor::White();
};

class PaintingUIPaintLayoutGroup : public Engine::Component {
 public:
  float m_spacing = 0;
  Engine::Vector2 m_size{120, 120};

  void GetRectTransforms();
  // One zig-zag column: every second child at the right edge, each a full row
  // below the previous; the container's height becomes the column's.
  void Distribute();

 private:
  Engine::Ref<Engine::RectTransform> m_rectTransform;
  std::vector<Engine::Ref<Engine::RectTransform>> m_rectChildren;
};

}  // namespace MFN::Painting
