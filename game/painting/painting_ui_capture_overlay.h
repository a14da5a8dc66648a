#pragma once
// PaintingUICaptureOverlay: shows a captured picture with a short
// celebration — the frame grows in, a fill sweeps over the picture, sparkles
// spin — and hides itself after 3 s, raising Event_Complete. Sits on an
// object that stays active; m_overlay (a child) is what appears and goes.
#include <memory>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/painting/painting_types.h"

namespace MFN::Painting {

class PaintingUICaptureOverlay : public Engine::Component {
 public:
  Engine::Event<> Event_Complete;
  Engine::Ref<Engine::RectTransform> m_overlay;
  Engine::Ref<Engine::Image> m_imageContainerSquare, m_imageContainerRectangular;
  Engine::Ref<Engine::Image> m_imageMaskSquare, m_imageMaskRectangular;
  Engine::Ref<Engine::RectTransform> m_particleContainer;
  Engine::Ref<Engine::ParticleSystem> m_particles;
  Engine::Ref<Engine::CanvasGroup> m_canvasGroup;
  float m_revealTime = 0.5f;
  Engine::AssetKey m_sfxReveal;

  // Shows `texture` (kept by the caller while shown) in the frame of `shape`.
  void Reveal(Engine::Texture2D* texture, PaintingShape shape);
  void ForceHide();
  bool isShowing() const;

 protected:
  void OnDisable() override { ClearTweens(); }

 private:
  void Hide();
  void Complete();
  void ClearTweens();
  void StartParticles();
  void StopParticles();

  Engine::Ref<Engine::Image> m_targetImageContainer, m_targetImageMask;
  std::unique_ptr<Engine::Sprite> m_sprite;  // the picture shown
};

}  // namespace MFN::Painting
