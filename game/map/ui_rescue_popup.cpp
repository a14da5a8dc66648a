/*
 * Presents the rescue tablet for one character. Show remembers the character, leaves on only its
 * picture and line art, and turns the window on; UE_PaintCharacter later raises Event_PaintTap
 * with that remembered character. Hide raises Event_Hide, on which the interactive map state
 * restarts its alert timer.
 */
#include "game/map/ui_rescue_popup.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/window_panel.h"
#include "game/map/detail/map_audio.h"

namespace MFN::Map {

namespace {
void ShowOnly(const std::vector<Engine::Ref<Engine::GameObject>>& list, Globals::CHARACTERS character) {
  // Everything goes off first, so a character past the list's end leaves nothing showing.
  for (auto& e : list)
    if (Engine::GameObject* go = e.Get()) go->SetActive(false);
  const auto i = static_cast<size_t>(character);
  if (i < list.size())
    if (Engine::GameObject* go = list[i].Get()) go->SetActive(true);
}
}  // namespace

void UiRescuePopup::OnEnable() { _window = GetComponent<Engine::WindowPanel>(); }

void UiRescuePopup::Show(Globals::CHARACTERS character) {
  _character = character;
  ShowOnly(_characters, character);
  ShowOnly(_lineartPreviews, character);
  detail::PlaySfx(_sfxShow);
  // The window may be switched off, so its OnEnable has not fetched it yet.
  if (!_window) _window = GetComponent<Engine::WindowPanel>();
  if (auto* window = _window.Get()) window->TurnOn();
}

void UiRescuePopup::Hide() {
  detail::PlaySfx(_sfxHide);
  Event_Hide.Raise();
}

void UiRescuePopup::UE_PaintCharacter() {
  if (Engine::GameObject* tablet = _tablet.Get())
    Engine::Tween::Scale(tablet, {_tabletTransitionScale, _tabletTransitionScale, 1}, 0.3f)
        .SetEase(_tabletTransitionType);
  // Raised at once, without waiting for the 0.3 second tween.
  Event_PaintTap.Raise(_character);
}

}  // namespace MFN::Map
