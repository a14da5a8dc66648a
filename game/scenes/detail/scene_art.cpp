#include "game/scenes/detail/scene_art.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/texture2d.h"

namespace MFN::Scenes {

std::unique_ptr<Engine::Sprite> SceneArt::MakeSprite(std::shared_ptr<Engine::Texture2D> texture) const {
  const Engine::Rect whole{0, 0, float(texture->Width()), float(texture->Height())};
  return Engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, m_pixelsPerUnit);
}

Engine::Sprite* SceneArt::Get(const std::string& relativePath) {
  if (auto it = m_sprites.find(relativePath); it != m_sprites.end()) return it->second.get();
  auto texture = std::make_shared<Engine::Texture2D>(1, 1);
  const std::string path = Engine::Application::ContentPath() + "/" + relativePath;
  std::string error;
  if (!texture->LoadImageFile(path, error)) {
    Engine::Log::Warning(m_logPrefix + " Art '" + path + "' cannot be read: " + error);
    texture->Fill({255, 255, 255, 255});
  }
  texture->SetFilterMode(Engine::FilterMode::Bilinear);
  return (m_sprites[relativePath] = MakeSprite(std::move(texture))).get();
}

Engine::Sprite* SceneArt::White() {
  if (!m_white) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    texture->SetPixels32(std::vector<Engine::Color32>(16, Engine::Color32{255, 255, 255, 255}));
    texture->Apply();
    m_white = MakeSprite(std::move(texture));
  }
  return m_white.get();
}

}  // namespace MFN::Scenes
