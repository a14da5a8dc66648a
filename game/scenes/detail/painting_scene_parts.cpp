/*
 * Turns short names into the painting scene's picture addresses, brushes and button faces, loading
 * each brush from its file on first use.
 */
#include "game/scenes/detail/painting_scene_parts.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "painting/brush/loader/painting_brush_loader.h"

namespace MFN::Scenes::detail {

std::string UiArt(const std::string& name) { return "Painting/UI/" + name; }

FernHall::Games::Painting::Tools::PaintingBrush* PaintingBrushes::Get(const std::string& name) {
  // The lookup adds an empty entry for a new name. A failed load leaves it empty, so the next call
  // tries the file again.
  auto& b = m_brushes[name];
  if (!b)
    b = FernHall::Games::Painting::Tools::PaintingBrushLoader::LoadFile(Engine::Application::ContentPath() +
                                                                        "/brushes/" + name + ".json");
  return b.get();
}

Engine::GameObject* ButtonFace(const Kit::Ui& ui, const Kit::Element& element, const std::string& icon,
                               Engine::Color face) {
  Engine::Image* image = ui.AddPicture(element, {.art = UiArt("button"), .tint = face, .touch = true});
  // An empty icon name leaves a bare face, to which the caller adds its own label or pictures.
  if (!icon.empty())
    ui.In(image->GetTransform()).AddPicture({.name = "Icon", .size = element.size * 0.72f}, {.art = UiArt(icon)});
  return image->GetGameObject();
}

}  // namespace MFN::Scenes::detail
