#include "game/scenes/detail/scene_art.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/texture2d.h"

namespace MFN::Scenes {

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
  auto sprite =
      Engine::Sprite::Create(texture, {0, 0, float(texture->Width()), float(texture->Height())}, {0.5f, 0.5f});
  return (m_sprites[relativePath] = std::move(sprite)).get();
}

}  // namespace MFN::Scenes
