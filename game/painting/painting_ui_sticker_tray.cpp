/*
 * Passes the child's sticker and size choices to the sticker state and redraws the tray's marks
 * from it. The chosen sticker and size live in PaintingStateStickers; only the open category is
 * kept here. Each public action therefore changes its value first and calls Refresh last.
 */
#include "game/painting/painting_ui_sticker_tray.h"

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/painting/detail/painting_audio.h"
#include "game/painting/painting_state_stickers.h"

namespace MFN::Painting {

void PaintingUIStickerTray::OnEnable() {
  PaintingStateStickers* state = m_state.Get();
  // Uses Choose rather than ChooseSticker, so the first sticker is picked without its name being
  // spoken. A sticker chosen earlier is kept when the tray opens again.
  if (state && state->chosen().empty() && !m_stickers.empty()) Choose(0);
  Refresh();
}

void PaintingUIStickerTray::OpenCategory(int index) {
  if (index < 0 || index >= int(m_tabs.size())) return;
  m_openCategory = index;
  detail::PlaySfx(m_sfxTap);
  Refresh();
}

void PaintingUIStickerTray::ChooseSticker(int index) {
  if (index < 0 || index >= int(m_stickers.size())) return;
  Choose(index);
  detail::PlayVo(m_stickers[size_t(index)].voName);
  Refresh();
}

void PaintingUIStickerTray::ChooseSize(int index) {
  if (auto* state = m_state.Get()) state->SetSize(index);
  detail::PlaySfx(m_sfxTap);
  Refresh();
}

// Does not check the index: callers must make sure it lies within m_stickers.
void PaintingUIStickerTray::Choose(int index) {
  if (auto* state = m_state.Get())
    state->Choose(m_stickers[size_t(index)].name, m_stickers[size_t(index)].sprite.Get());
}

void PaintingUIStickerTray::Refresh() {
  PaintingStateStickers* state = m_state.Get();
  const std::string chosen = state ? state->chosen() : "";
  // Stays null when no sticker's name matches the chosen one, and the size icons then get no
  // sprite.
  Engine::Sprite* chosenSprite = nullptr;
  for (const Sticker& sticker : m_stickers) {
    const bool on = sticker.name == chosen;
    if (on) chosenSprite = sticker.sprite.Get();
    if (auto* look = sticker.on.Get()) look->SetActive(on);
  }
  for (int i = 0; i < int(m_tabs.size()); ++i) {
    if (auto* page = m_tabs[size_t(i)].page.Get()) page->SetActive(i == m_openCategory);
    if (auto* look = m_tabs[size_t(i)].on.Get()) look->SetActive(i == m_openCategory);
  }
  for (int i = 0; i < int(m_sizes.size()); ++i) {
    if (auto* look = m_sizes[size_t(i)].on.Get()) look->SetActive(state && i == state->sizeIndex());
    if (auto* icon = m_sizes[size_t(i)].icon.Get()) icon->SetSprite(chosenSprite);
  }
}

}  // namespace MFN::Painting
