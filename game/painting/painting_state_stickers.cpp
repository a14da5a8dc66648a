#include "game/painting/painting_state_stickers.h"

#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/painting/detail/painting_audio.h"
#include "game/painting/painting_logic.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_logic.h"

namespace MFN::Painting {

using FernHall::Games::Painting::PaintingCanvasController;

void PaintingStateStickers::Choose(const std::string& name, Engine::Sprite* sprite) {
  m_chosen = name;
  m_sprite = sprite;
}

void PaintingStateStickers::SetSize(int index) {
  m_sizeIndex = index < 0 ? 0 : (index >= c_sizeCount ? c_sizeCount - 1 : index);
}

void PaintingStateStickers::OnEnable() {
  // A fill left paused would keep its line open, so a sticker would not be
  // saved, nor be an undo step of its own, until the bucket came back.
  if (auto* logic = GetGameObject()->GetComponentInParent<PaintingLogic>(true)) logic->FinishFills();
  for (auto& part : m_tray)
    if (auto* go = part.Get()) go->SetActive(true);
  if (auto* palette = m_palette.Get()) palette->SetActive(false);
  // The first time, after the tool's own name ("Stickers!", about a second),
  // what to do with them; later openings (and the return after a capture)
  // only say the tool's name.
  if (!m_trayExplained) detail::PlayVo(m_voTray, 1.1f);
  m_trayExplained = true;
}

void PaintingStateStickers::OnDisable() {
  PutDown();
  // A capture over the sticker tool keeps the tray, as it keeps the palette
  // over the other tools; only picking another tool puts it away.
  auto* logic = GetGameObject()->GetComponentInParent<PaintingLogic>(true);
  if (logic && logic->currentSelectedTool() == PaintingToolType::Sticker) return;
  for (auto& part : m_tray)
    if (auto* go = part.Get()) go->SetActive(false);
  if (auto* palette = m_palette.Get()) palette->SetActive(true);
}

PaintingCanvasController* PaintingStateStickers::CanvasAt(Engine::Vector2 position) const {
  auto* logic = paintingLogic();
  if (!logic) return nullptr;
  const auto& canvases = logic->canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {  // later canvases lie in front
    PaintingCanvasController* canvas = it->Get();
    const Engine::Collider2D* area = canvas ? canvas->touchArea() : nullptr;
    if (area && area->OverlapPoint(position)) return canvas;
  }
  return nullptr;
}

void PaintingStateStickers::ShowLifted(Engine::Vector2 position) {
  Engine::SpriteRenderer* preview = m_preview.Get();
  if (!preview) return;
  Engine::Transform* t = preview->GetTransform();
  t->SetPosition({position.x, position.y, t->Position().z});
  const float s = scale() * c_liftedScale;
  t->SetLocalScale({s, s, 1});
  preview->SetSprite(m_sprite.Get());
  preview->GetGameObject()->SetActive(true);
}

void PaintingStateStickers::PutDown() {
  m_target = nullptr;
  if (auto* preview = m_preview.Get()) preview->GetGameObject()->SetActive(false);
}

void PaintingStateStickers::Begin(Engine::Vector2 position) {
  if (!m_sprite.Get() || m_chosen.empty()) return;
  m_target = CanvasAt(position);
  if (m_target) ShowLifted(position);
}

void PaintingStateStickers::Continue(Engine::Vector2 position) {
  if (m_target) ShowLifted(position);
}

void PaintingStateStickers::End(Engine::Vector2 position) {
  PaintingCanvasController* canvas = m_target.Get();
  Engine::Sprite* sprite = m_sprite.Get();
  PutDown();
  // Taken off the page before the lift: back to the tray.
  if (!canvas || !sprite || CanvasAt(position) != canvas) return;
  // The picture's pixels map to world units through the sprite's pixels per unit.
  canvas->StampSticker(m_chosen, sprite->GetTexture(), position, scale() / sprite->PixelsPerUnit());
  detail::PlaySfx(m_sfxPlace);
}

}  // namespace MFN::Painting
