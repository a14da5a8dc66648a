#pragma once
// The tool column: PaintingUIToolController keeps the selected tool button
// and writes its brush, scale and pattern texture into the shared line
// configuration; PaintingUIToolButton is one tool (brush, bucket or sticker)
// with a selected and an unselected look.
#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "game/painting/painting_types.h"
#include "painting/brush/painting_brush.h"

namespace MFN::Painting {

class PaintingLogic;
class PaintingUIToolButton;

class PaintingUIToolController : public Engine::Component {
 public:
  Engine::Ref<PaintingLogic> m_paintingLogic;
  Engine::Ref<Engine::Transform> m_toolContainer;

  // Selects the first active tool button under the container, unless one is selected.
  void SetDefault();
  void Show(float delay);
  void SetTool(PaintingUIToolButton* button);
  PaintingUIToolButton* selectedTool() const { return m_selectedTool.Get(); }

 private:
  Engine::Ref<PaintingUIToolButton> m_selectedTool;
};

class PaintingUIToolButton : public Engine::Component,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerUpHandler,
                             public Engine::IPointerClickHandler {
 public:
  PaintingToolType m_toolType = PaintingToolType::Brush;
  float m_brushScale = 1;
  Engine::Ref<FernHall::Games::Painting::Tools::PaintingBrush> m_brushConfig;
  Engine::Ref<Engine::Texture2D> m_patternTexture;
  Engine::Ref<PaintingUIToolController> m_toolController;
  Engine::Ref<Engine::RectTransform> m_childRectTransform;
  float m_hiddenXPosition = -150;   // declared positions; no operation reads them
  float m_selectedXPosition = 50;
  Engine::Ref<Engine::GameObject> m_imageOn, m_imageOff;
  Engine::AssetKey m_sfxTap, m_voToolName;

  FernHall::Games::Painting::Tools::PaintingBrush* brushConfig() const { return m_brushConfig.Get(); }
  float brushScale() const { return m_brushScale; }
  Engine::Texture2D* patternTexture() const { return m_patternTexture.Get(); }
  PaintingToolType toolType() const { return m_toolType; }
  bool selected() const { return m_selected; }
  bool showing() const { return m_showing; }

  virtual void Select();
  virtual void Deselect();
  // Marks the button as shown; the look is refreshed by the next (de)selection.
  void Show(float delay);

  void OnPointerDown(Engine::PointerEventData&) override {}
  void OnPointerClick(Engine::PointerEventData& data) override;
  void OnPointerUp(Engine::PointerEventData&) override {}

 protected:
  void OnEnable() override;

 private:
  void ShowLook(bool on);
  bool m_showing = false;
  bool m_selected = false;
};

}  // namespace MFN::Painting
