#pragma once
// SceneArt: the sprites a scene builder loads from files under content/.
// One component on the scene's root owns them (images and renderers hold
// sprites weakly), so they live exactly as long as the scene.
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace MFN::Scenes {

class SceneArt : public Engine::Component {
 public:
  // `logPrefix` names the scene in the warning for a missing file, e.g. "[MapScene]".
  explicit SceneArt(std::string logPrefix) : m_logPrefix(std::move(logPrefix)) {}

  // A file under content/, bilinear, pivot at its centre; a missing or
  // unreadable file logs once and shows white.
  Engine::Sprite* Get(const std::string& relativePath);

 private:
  std::string m_logPrefix;
  std::map<std::string, std::unique_ptr<Engine::Sprite>> m_sprites;
};

}  // namespace MFN::Scenes
