#pragma once
// PaintingParticleController: sparkles that follow the first finger while
// the particle brush is selected, tinted with the current colour (a random
// choice between the colour and a paler tint). Lives on the object that
// carries its particle system. PaintingUIToolButtonParticles is the tool
// button that switches it on and off with its selection.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/fx/particle_system.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/ui/event_data.h"
#include "game/painting/painting_ui_tool.h"
#include "painting/brush/painting_point_color.h"

namespace MFN::Painting {

class PaintingLogic;

class PaintingParticleController : public Engine::Component {
 public:
  Engine::Ref<Engine::Camera> m_camera;  // no operation reads it
  Engine::Ref<PaintingLogic> m_paintingLogic;
  // World units the emitter sits above the finger, so the sparks fly where
  // the child can see them rather than under the fingertip.
  float m_fingerClearance = 0;

  void Enable();
  void Disable();
  bool enabled() const { return m_enabled; }
  void UpdateParticleColor(const Engine::Color& colour);
  // The tint beside `colour`: same hue and value, saturation − 0.75, unclamped.
  static Engine::Color PaleTint(const Engine::Color& colour);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Engine::ParticleSystem* Emitter();
  bool IsOverUI(Engine::Vector2 screenPosition);
  void HandleColourSelected(const FernHall::Games::Painting::Tools::PaintingPointColor& pointColor);

  Engine::Ref<Engine::ParticleSystem> m_emitter;
  bool m_enabled = false;
  float m_zDepth = 0;
  std::unique_ptr<Engine::PointerEventData> m_pointerEventData;
  std::vector<Engine::RaycastResult> m_raycastResults;
  uint64_t m_colourSubscription = 0;
};

class PaintingUIToolButtonParticles : public PaintingUIToolButton {
 public:
  Engine::Ref<PaintingParticleController> m_particles;

  void Select() override;
  void Deselect() override;
};

}  // namespace MFN::Painting
