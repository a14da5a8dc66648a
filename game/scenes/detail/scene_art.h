#pragma once
// SceneArt: the sprites a scene builder loads from files under content/.
// One component on the scene's root owns them (images and renderers hold
// sprites weakly), so they live exactly as long as the scene.
//
// A missing or unreadable file logs one warning naming the file and shows a
// white picture in its place, the same size as the element it sits in, so
// the screen keeps its layout and a grown-up can see what did not load.
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace MFN::Scenes {

class SceneArt : public Engine::Component {
 public:
  // `logPrefix` names the scene in the warning, e.g. "[MapScene]".
  // `pixelsPerUnit` sets how large the sprites are in world units (UI images ignore it).
  explicit SceneArt(std::string logPrefix, float pixelsPerUnit = 100)
      : m_logPrefix(std::move(logPrefix)), m_pixelsPerUnit(pixelsPerUnit) {}

  // A file under content/, bilinear, pivot at its centre; cached for the scene.
  Engine::Sprite* Get(const std::string& relativePath);
  // A plain white picture, for cards, panels and shadows.
  Engine::Sprite* White();

 private:
  std::unique_ptr<Engine::Sprite> MakeSprite(std::shared_ptr<Engine::Texture2D> texture) const;

  std::string m_logPrefix;
  float m_pixelsPerUnit;
  std::map<std::string, std::unique_ptr<Engine::Sprite>> m_sprites;
  std::unique_ptr<Engine::Sprite> m_white;
};

}  // namespace MFN::Scenes
