/*
 * Flips the paint-by-region switch on a tap and copies it to the line configuration and to the two
 * looks.
 */
#include "game/painting/painting_ui_region_toggle_button.h"

#include "game/painting/detail/painting_audio.h"
#include "game/painting/painting_logic.h"

namespace MFN::Painting {

void PaintingUIRegionToggleButton::Awake() {
  GeneralUIButton::Awake();
  // Written at start too, so the line configuration agrees with the button before any tap.
  ApplyToLineConfig();
  UpdateState();
}

void PaintingUIRegionToggleButton::PlayVO() {
  // The line names the state before the tap.
  detail::PlayVo(m_isPaintingRegions ? m_voDefault : m_voRegionsInActive);
}

void PaintingUIRegionToggleButton::HandleClick() {
  // Must come before the flip, because PlayVO picks its line from the current m_isPaintingRegions.
  PlayVO();
  detail::PlaySfx(m_sfxTap);
  m_isPaintingRegions = !m_isPaintingRegions;
  ApplyToLineConfig();
  UpdateState();
}

void PaintingUIRegionToggleButton::ApplyToLineConfig() {
  if (PaintingLogic* logic = m_paintingLogic.Get()) logic->lineConfig().paintRegions = m_isPaintingRegions;
}

void PaintingUIRegionToggleButton::UpdateState() {
  if (auto* on = m_activeState.Get()) on->SetActive(m_isPaintingRegions);
  if (auto* off = m_inactiveState.Get()) off->SetActive(!m_isPaintingRegions);
}

}  // namespace MFN::Painting
