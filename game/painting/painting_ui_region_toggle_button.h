#pragma once
// PaintingUIRegionToggleButton: the switch that confines painting to the
// page's regions. It writes the shared line configuration's paintRegions
// and shows its on or off look.
#include "game/painting/general_ui_button.h"

namespace MFN::Painting {

class PaintingLogic;

class PaintingUIRegionToggleButton : public GeneralUIButton {
 public:
  Engine::Ref<PaintingLogic> m_paintingLogic;
  Engine::Ref<Engine::GameObject> m_activeState, m_inactiveState;
  bool m_isPaintingRegions = true;
  Engine::AssetKey m_voRegionsInActive;
  Engine::AssetKey m_sfxTap;

  bool isPaintingRegions() const { return m_isPaintingRegions; }

 protected:
  void Awake() override;
  void PlayVO() override;
  void HandleClick() override;

 private:
  void ApplyToLineConfig();
  void UpdateState();
};

}  // namespace MFN::Painting
