// The page-edit controls in a row right of the camera, below the page (beside
// the tool column they covered a wide page's left edge on a 4:3 screen): undo
// and redo (dimmed when there is nothing to undo or redo) and the fresh page,
// which acts only when held for a second while a ring fills round it.
#include "engine/ui/ui.h"
#include "game/painting/painting.h"
#include "game/painting/painting_ui_hold_button.h"
#include "game/scenes/detail/painting_scene_parts.h"

namespace MFN::Scenes::detail {

namespace {

using namespace MFN::Painting;

constexpr float kButton = 92;
constexpr float kDimmed = 0.35f;

GeneralUIButton* EditButton(const Kit::Ui& row, const char* name, float x, const char* icon) {
  Engine::GameObject* go = ButtonFace(row, {.name = name, .pos = {x, 0}, .size = {kButton, kButton}}, icon);
  auto* button = go->AddComponent<GeneralUIButton>();
  button->m_preventDoubleTap = false;  // several undos in a row are the point
  return button;
}

}  // namespace

void BuildPageEdits(const PaintingSceneParts& p, const Kit::Ui& ui) {
  // Centred on the capture button's height, clear of it and of the palette.
  const Kit::Ui column =
      ui.In(ui.Add({.name = "Page Edits", .pos = {kPageCentre.x + 244, 76}, .size = {340, 104}, .anchor = {0.5f, 0}}));
  Engine::Ref<PaintingLogic> logic(p.logic);

  GeneralUIButton* undo = EditButton(column, "Undo", -110, "icon_undo");
  GeneralUIButton* redo = EditButton(column, "Redo", -6, "icon_redo");
  undo->m_eventClick.Subscribe([logic](GeneralUIButton*) {
    if (auto* l = logic.Get()) l->UE_Undo();
  });
  redo->m_eventClick.Subscribe([logic](GeneralUIButton*) {
    if (auto* l = logic.Get()) l->UE_Redo();
  });
  auto* undoLook = undo->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  auto* redoLook = redo->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  Engine::Ref<Engine::CanvasGroup> undoRef(undoLook), redoRef(redoLook);
  auto dim = [logic, undoRef, redoRef] {
    auto* l = logic.Get();
    if (auto* g = undoRef.Get()) g->SetAlpha(l && l->CanUndo() ? 1 : kDimmed);
    if (auto* g = redoRef.Get()) g->SetAlpha(l && l->CanRedo() ? 1 : kDimmed);
  };
  dim();
  p.logic->Event_HistoryChanged.Subscribe(dim);

  Engine::GameObject* go =
      ButtonFace(column, {.name = "Fresh Page", .pos = {110, 0}, .size = {kButton, kButton}}, "icon_fresh");
  Engine::Image* ring =
      column.In(go->GetTransform())
          .AddPicture({.name = "Hold Ring", .size = {118, 118}}, {.art = UiArt("ring"), .tint = kInk});
  ring->SetType(Engine::ImageType::Filled);
  ring->SetFillMethod(Engine::FillMethod::Radial360);
  ring->GetGameObject()->SetActive(false);
  auto* fresh = go->AddComponent<PaintingUIHoldButton>();
  fresh->m_progress = ring;
  fresh->m_preventDoubleTap = false;
  fresh->m_sfxDone = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
  // A tap instead of a hold: a bubble above the button says what to do, as the voice does.
  fresh->m_voTapped = Engine::AssetKey::FromAddress("Audio/vo_hold_me");
  Engine::Image* hint = column.In(go->GetTransform())
                            .AddPicture({.name = "Hold Hint", .pos = {0, 92}, .size = {170, 60}},
                                        {.art = UiArt("button"), .tint = kSunflower});
  column.In(hint->GetTransform()).AddLabel({.name = "Label", .size = {160, 56}}, {"Hold me!", 30, kInk});
  hint->GetGameObject()->SetActive(false);
  fresh->m_hint = hint->GetGameObject();
  fresh->m_eventHeld.Subscribe([logic](PaintingUIHoldButton*) {
    if (auto* l = logic.Get()) l->UE_FreshPage();
  });
}

}  // namespace MFN::Scenes::detail
