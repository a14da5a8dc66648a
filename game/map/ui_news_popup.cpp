/*
 * Plays a broadcast as a chain of callbacks: Show sets the texts and slides the panel in, the end
 * of the slide starts the voice lines, their end calls Hide, and the end of the slide out raises
 * Event_Complete. Awake has to run first, because Show and Hide do nothing without the panel's
 * RectTransform.
 */
#include "game/map/ui_news_popup.h"

#include "audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/map/detail/map_audio.h"

namespace MFN::Map {

void UiNewsPopup::Awake() { _panelTransform = GetComponent<Engine::RectTransform>(); }

void UiNewsPopup::OnEnable() {
  // Puts the panel off screen without animation, keeping its x, so that Show slides it in from
  // there.
  if (auto* rt = _panelTransform.Get()) rt->SetAnchoredPosition({rt->AnchoredPosition().x, _positionOffScreen});
}

void UiNewsPopup::ShowTexts(Globals::CHARACTERS character) {
  const auto i = static_cast<size_t>(character);
  const bool someone = character != Globals::CHARACTERS::None;
  auto pick = [&](const std::vector<std::string>& byCharacter, const std::string& intro) {
    // A character without an entry gets an empty text, so the previous broadcast's line doesn't
    // stay on the panel.
    return someone ? (i < byCharacter.size() ? byCharacter[i] : std::string()) : intro;
  };
  if (Engine::Text* t = _headline.Get()) t->SetText(pick(_headlines, _introHeadline));
  if (Engine::Text* t = _caption.Get()) t->SetText(pick(_captions, _introCaption));
}

void UiNewsPopup::Show(Globals::CHARACTERS character, std::vector<Engine::AssetKey> audioClipReference, float delay) {
  Engine::RectTransform* rt = _panelTransform.Get();
  if (!rt) return;
  ShowTexts(character);
  Engine::Ref<UiNewsPopup> self(this);
  Engine::Tween::AnchoredY(rt, _positionOnScreen, _animateInTime)
      .SetDelay(delay)
      .SetEase(Engine::Ease::OutBack)
      .OnComplete([self, clips = std::move(audioClipReference)] {
        auto* audio = FernHall::Audio::AudioManager::Instance();
        if (!self || !audio) return;
        audio->PlayVOChain(clips, 0, [self] {
          if (auto* popup = self.Get()) popup->OnVOComplete();
        });
      });
  // Given the same delay as the tween, so the sound starts with the slide.
  detail::PlaySfx(_sfx, delay);
}

void UiNewsPopup::Hide() {
  Engine::RectTransform* rt = _panelTransform.Get();
  if (!rt) return;
  Engine::Ref<UiNewsPopup> self(this);
  Engine::Tween::AnchoredY(rt, _positionOffScreen, _animateOutTime)
      .SetDelay(_delayAfterVoCompletes)
      .SetEase(Engine::Ease::InBack)
      .OnComplete([self] {
        if (auto* popup = self.Get()) popup->NewsOut();
      });
  detail::PlaySfx(_sfx, _delayAfterVoCompletes);
}

}  // namespace MFN::Map
