#pragma once
// PaintingUICaptureOverlay: shows a captured picture with a short
// celebration — the frame grows in, a sheen sweeps once over the picture
// and fades, leaving it clear, sparkles spin — and hides itself after 3 s,
// raising Event_Complete. A picture that could not be kept shows with a
// gentle caption of its own and no celebration. Sits on an object that
// stays active; m_overlay (a child) is what appears and goes.
#include <memory>
#include <string>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/language.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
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
  // The line under the picture: praise for a kept picture, or what happened to one that was not.
  Engine::Ref<Engine::Text> m_caption;
  // Messages of the catalogue, shown in the player's language.
  std::string m_keptCaption = Engine::N_("Well done!");
  std::string m_notKeptCaption = Engine::N_("We could not keep it this time.");

  // Shows `texture` (kept by the caller while shown) in the frame of
  // `shape`; `kept`: whether the picture was saved.
  void Reveal(Engine::Texture2D* texture, PaintingShape shape, bool kept = true);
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
  float m_sheenAlpha = -1;                   // the sheen's authored opacity, read on the first reveal
  float m_captionSize = -1;                  // the caption's authored font size, likewise
  std::unique_ptr<Engine::Sprite> m_sprite;  // the picture shown
};

}  // namespace MFN::Painting
