#pragma once
// SceneArt: the sprites a scene builder shows, loaded through the asset
// loader by their catalog addresses ("Menus/background", "Map/arrow", ...).
// One component on the scene's root owns them (images and renderers hold
// sprites weakly) and holds the loads, so the art lives exactly as long as
// the scene and is shared with any other scene that shows it meanwhile.
//
// ArtPreload is the scene's art loading: registered with the scene
// (SceneManager::RegisterScene), it starts the loads when a load of the
// scene starts, the load waits for them (the loading display shows their
// progress), and the scene's SceneArt takes them over when the scene builds.
// Art a scene asks for beyond its preload is loaded then and waited for.
//
// A missing or unreadable file, or an address the catalog lacks, logs one
// warning naming it and the reason, and shows a white picture in its place,
// the same size as the element it sits in, so the screen keeps its layout
// and a grown-up can see what did not load.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_handle.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"

namespace Engine {
class Texture2D;
}

namespace MFN::Scenes {

class ArtPreload : public Engine::ScenePreload {
 public:
  // Starts loading every texture under each key: an address or a label.
  explicit ArtPreload(const std::vector<std::string>& keys);
  ~ArtPreload() override;
  ArtPreload(const ArtPreload&) = delete;
  ArtPreload& operator=(const ArtPreload&) = delete;

  // The share of the loads that are done (1 when there are none).
  float Progress() const override;
  bool IsDone() const override;
  // Waits for every load.
  void Finish() override;
  // The loads by address.
  const std::map<std::string, Engine::AssetHandle<Engine::Texture2D>>& Loads() const { return m_loads; }

  // The preparer of a scene whose art is under `keys` (read when each load of the scene starts).
  static Engine::SceneManager::Preparer For(std::function<std::vector<std::string>()> keys);

 private:
  std::map<std::string, Engine::AssetHandle<Engine::Texture2D>> m_loads;
};

class SceneArt : public Engine::Component {
 public:
  // `logPrefix` names the scene in the warning, e.g. "[MapScene]".
  // `pixelsPerUnit` sets how large the sprites are in world units (UI images ignore it).
  // Takes over the loads of the preload of the scene being built, if any.
  explicit SceneArt(std::string logPrefix, float pixelsPerUnit = 100);
  ~SceneArt() override;

  // The art at a catalog address, bilinear, pivot at its centre; cached for the scene.
  Engine::Sprite* Get(const std::string& address);
  // A plain white picture, for cards, panels and shadows.
  Engine::Sprite* White();
  // Addresses that were not preloaded and had to be waited for (tests of a scene's preload list).
  const std::vector<std::string>& LateLoads() const { return m_lateLoads; }

 private:
  std::unique_ptr<Engine::Sprite> MakeSprite(std::shared_ptr<Engine::Texture2D> texture) const;

  std::string m_logPrefix;
  float m_pixelsPerUnit;
  std::map<std::string, Engine::AssetHandle<Engine::Texture2D>> m_loads;
  std::map<std::string, std::unique_ptr<Engine::Sprite>> m_sprites;
  std::unique_ptr<Engine::Sprite> m_white;
  std::vector<std::string> m_lateLoads;
};

}  // namespace MFN::Scenes
