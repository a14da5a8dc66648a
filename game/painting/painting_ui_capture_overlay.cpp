/*
 * Shows a captured picture in a timed sequence and takes it down again. Reveal resets the overlay,
 * picks the image and mask for the shape, and starts the growth; a kept picture also gets the
 * sheen, sparkles and sound. Named Invoke calls drive the rest: Hide runs after 3 s, Complete 0.5
 * s after that, and Complete raises the event before ForceHide clears the screen. ForceHide
 * restores the looks and ClearTweens stops the motion, so a new reveal needs both first.
 */
#include "game/painting/painting_ui_capture_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/painting/detail/painting_audio.h"

namespace MFN::Painting {

using Engine::Ease;
using Engine::Tween;

namespace {
void SetMask(Engine::Image* mask, bool active) {
  if (!mask) return;
  mask->SetFillAmount(0);
  mask->GetGameObject()->SetActive(active);
}
// Only the container of the current shape shows: the other one lies over the
// picture (both sit in the card), and a blank image there hides it.
void SetContainer(Engine::Image* container, bool active) {
  if (container) container->GetGameObject()->SetActive(active);
}
// Tweens here are tied to different targets: the sheen to the image component, scaling and
// rotation to the game object, the bobbing to the rect transform. Cancelling on fewer than these
// three could leave one running into the next reveal.
void CancelOn(Engine::Component* c) {
  if (!c) return;
  Tween::Cancel(c);
  Tween::Cancel(c->GetGameObject());
  if (auto* rect = c->GetComponent<Engine::RectTransform>()) Tween::Cancel(rect);
}
}  // namespace

bool PaintingUICaptureOverlay::isShowing() const {
  auto* o = m_overlay.Get();
  return o && o->GetGameObject()->ActiveInHierarchy();
}

void PaintingUICaptureOverlay::Reveal(Engine::Texture2D* texture, PaintingShape shape, bool kept) {
  ForceHide();
  ClearTweens();
  const bool rect = shape == PaintingShape::Rectangular;
  m_targetImageMask = rect ? m_imageMaskRectangular : m_imageMaskSquare;
  m_targetImageContainer = rect ? m_imageContainerRectangular : m_imageContainerSquare;
  Engine::Image* mask = m_targetImageMask.Get();
  if (mask) mask->GetGameObject()->SetActive(true);
  SetContainer(m_targetImageContainer.Get(), true);

  if (Engine::Image* container = m_targetImageContainer.Get(); container && texture) {
    // m_sprite owns the sprite and the image is handed a bare pointer, so the sprite has to
    // outlive its time on screen.
    m_sprite = Engine::Sprite::Create(texture, {0, 0, float(texture->Width()), float(texture->Height())}, {0.5f, 0.5f});
    container->SetSprite(m_sprite.get());
  }
  if (mask) {
    // Read once, before any sheen has run: a finished sheen leaves the image's own alpha at 0, and
    // reading that back would make later sheens invisible.
    if (m_sheenAlpha < 0) m_sheenAlpha = mask->GetColor().a;
    Engine::Color c = mask->GetColor();
    c.a = m_sheenAlpha;
    mask->SetColor(c);
    mask->SetFillAmount(0);
    // Hide shrinks the mask to nothing, so its size is put back here.
    mask->GetTransform()->SetLocalScale({1, 1, 1});
    // No sheen over a picture that was not kept: nothing to celebrate.
    mask->GetGameObject()->SetActive(kept);
  }
  if (auto* caption = m_caption.Get()) {
    // The longer line is set smaller, so that it keeps to one line under the picture.
    if (m_captionSize < 0) m_captionSize = caption->FontSize();
    // Scaled from the stored size, not the current one, so repeated reveals do not shrink it
    // further: 40 gives 28 each time.
    caption->SetFontSize(kept ? m_captionSize : m_captionSize * 0.7f);
    caption->SetWords([message = kept ? m_keptCaption : m_notKeptCaption] { return Engine::Tr(message); });
  }
  // No sparkles round a picture that was not kept.
  if (auto* spinner = m_particleContainer.Get()) spinner->GetGameObject()->SetActive(kept);
  if (auto* group = m_canvasGroup.Get()) group->SetAlpha(1);
  Engine::RectTransform* overlay = m_overlay.Get();
  if (!overlay) return;
  overlay->GetGameObject()->SetActive(true);

  Tween::Scale(overlay->GetGameObject(), {0, 0, 0}, {1, 1, 1}, m_revealTime).SetEase(Ease::Linear);
  // Set before the early return, so a picture that was not kept also goes away. The 3 s count from
  // Reveal: with a growth of 0.5 s the picture stands at full size for 2.5 s.
  Invoke("Hide", 3, [this] { Hide(); });
  if (!kept) return;
  if (mask) {
    Tween::AnchoredY(Engine::EnsureRectTransform(mask->GetGameObject()), 50, 2)
        .SetEase(Ease::InOutSine)
        .SetLoopPingPong();
    // The sheen sweeps over the picture in 0.5 s and then fades in 0.4 s, so
    // from 1.4 s on the child sees the picture as it is, not washed out.
    Engine::Ref<Engine::Image> maskRef(mask);
    const float alpha = m_sheenAlpha;
    // t runs linearly from 0 to 0.9 in 0.9 s, so it reads as seconds. At 0.25 the fill is 0.5; at
    // 0.7 the opacity is half of alpha.
    Tween::Value(0, 0.9f, 0.9f,
                 [maskRef, alpha](float t) {
                   Engine::Image* m = maskRef.Get();
                   if (!m) return;
                   const float sweep = std::min(t / 0.5f, 1.0f);
                   m->SetFillAmount(0.5f - 0.5f * std::cos(sweep * 3.14159265f));  // eased in and out
                   Engine::Color c = m->GetColor();
                   c.a = alpha * (t <= 0.5f ? 1 : std::max(0.0f, 1 - (t - 0.5f) / 0.4f));
                   m->SetColor(c);
                 })
        .SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .SetTarget(mask);
  }
  Invoke("StartParticles", 0.25f, [this] { StartParticles(); });
  if (auto* spinner = m_particleContainer.Get())
    Tween::RotateZ(spinner->GetGameObject(), 0, -359, 1).SetDelay(0.25f).OnComplete([this] { StopParticles(); });
  detail::PlaySfx(m_sfxReveal);
}

void PaintingUICaptureOverlay::Hide() {
  ClearTweens();
  if (auto* mask = m_targetImageMask.Get())
    Tween::Scale(mask->GetGameObject(), {0, 0, 0}, 0.25f).SetEase(Ease::InBack);
  if (auto* group = m_canvasGroup.Get()) Tween::Alpha(group, 0, 0.25f);
  // The shrink and the fade take 0.25 s, so both are over when Complete switches the overlay off.
  Invoke("Complete", 0.5f, [this] { Complete(); });
}

void PaintingUICaptureOverlay::Complete() {
  if (Event_Complete.HasListeners()) Event_Complete();
  ForceHide();
}

void PaintingUICaptureOverlay::ForceHide() {
  CancelInvoke("ForceHide");
  CancelInvoke("Hide");
  if (auto* overlay = m_overlay.Get()) {
    overlay->GetGameObject()->SetActive(false);
    overlay->GetTransform()->SetLocalScale({0, 0, 0});
  }
  if (auto* spinner = m_particleContainer.Get()) spinner->GetTransform()->SetLocalEulerAngles({0, 0, 0});
  StopParticles();
  if (auto* group = m_canvasGroup.Get()) group->SetAlpha(1);
  // Both shapes are reset, as the previous reveal may have used the other one.
  SetMask(m_imageMaskSquare.Get(), false);
  SetMask(m_imageMaskRectangular.Get(), false);
  SetContainer(m_imageContainerSquare.Get(), false);
  SetContainer(m_imageContainerRectangular.Get(), false);
}

void PaintingUICaptureOverlay::ClearTweens() {
  CancelInvoke("ForceHide");
  CancelInvoke("Hide");
  CancelInvoke("StartParticles");
  StopParticles();
  CancelOn(m_overlay.Get());
  CancelOn(m_particleContainer.Get());
  CancelOn(m_imageMaskSquare.Get());
  CancelOn(m_imageMaskRectangular.Get());
  CancelOn(m_canvasGroup.Get());
}

void PaintingUICaptureOverlay::StartParticles() {
  if (auto* p = m_particles.Get()) p->Play();
}
void PaintingUICaptureOverlay::StopParticles() {
  if (auto* p = m_particles.Get()) p->Stop();
}

}  // namespace MFN::Painting
