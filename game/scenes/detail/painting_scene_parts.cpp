#include "game/scenes/detail/painting_scene_parts.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/texture2d.h"
#include "painting/brush/loader/painting_brush_loader.h"

namespace MFN::Scenes::detail {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;

Engine::Sprite* PaintingSceneResources::Sprite(const std::string& name) {
  if (auto it = m_sprites.find(name); it != m_sprites.end()) return it->second.get();
  const std::string path = Engine::Application::ContentPath() + "/painting/ui/" + name + ".png";
  auto texture = std::make_shared<Engine::Texture2D>(2, 2);
  std::string error;
  if (!texture->LoadImageFile(path, error)) {
    Engine::Log::Warning("[PaintingScene] UI picture " + path + " cannot be read: " + error);
    return m_sprites[name].get();
  }
  Engine::Rect whole{0, 0, float(texture->Width()), float(texture->Height())};
  return (m_sprites[name] = Engine::Sprite::Create(texture, whole, {0.5f, 0.5f}, 1)).get();
}
FernHall::Games::Painting::Tools::PaintingBrush* PaintingSceneResources::Brush(const std::string& name) {
  auto& b = m_brushes[name];
  if (!b)
    b = FernHall::Games::Painting::Tools::PaintingBrushLoader::LoadFile(Engine::Application::ContentPath() +
                                                                        "/brushes/" + name + ".json");
  return b.get();
}
Engine::Sprite* PaintingSceneResources::White() {
  if (!m_white) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    std::vector<Engine::Color32> pixels(16, Engine::Color32{255, 255, 255, 255});
    texture->SetPixels32(pixels);
    texture->Apply();
    m_white = Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 1);
  }
  return m_white.get();
}

RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* go = GameObject::Create(name, parent);
  RectTransform* rt = Engine::EnsureRectTransform(go);
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

Engine::Image* Picture(const std::string& name, Transform* parent, Engine::Sprite* sprite, Vector2 size, Color colour,
                       Vector2 position) {
  auto* image = Element(name, parent, {0.5f, 0.5f}, position, size)->GetGameObject()->AddComponent<Engine::Image>();
  image->SetSprite(sprite);
  image->SetColor(colour);
  image->SetRaycastTarget(false);
  return image;
}

Engine::Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vector2 box,
                    Color colour, Vector2 position) {
  auto* label = Element(name, parent, {0.5f, 0.5f}, position, box)->GetGameObject()->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(colour);
  label->SetAlignment(Engine::TextAlignment::Center);
  label->SetVerticalAlignment(Engine::Text::VerticalAlignment::Middle);
  label->SetRaycastTarget(false);
  return label;
}

GameObject* ButtonFace(PaintingSceneResources& res, const std::string& name, Transform* parent, Vector2 anchor,
                       Vector2 position, float size, const std::string& icon, Color face) {
  RectTransform* rt = Element(name, parent, anchor, position, {size, size});
  auto* image = rt->GetGameObject()->AddComponent<Engine::Image>();
  image->SetSprite(res.Sprite("button"));
  image->SetColor(face);
  if (!icon.empty()) Picture("Icon", rt->GetTransform(), res.Sprite(icon), {size * 0.72f, size * 0.72f});
  return rt->GetGameObject();
}

}  // namespace MFN::Scenes::detail
