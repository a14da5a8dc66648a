/*
 * Starts a scene's texture loads ahead of its build, then hands the textures out as sprites by
 * address. A preload fills its map of handles first; a SceneArt constructed while that preload is
 * the building one acquires its own hold on each handle, so releasing one side's handles leaves
 * the other's in place. Get makes a sprite from a held texture once and answers later requests
 * from its cache. An address with no handle yet is loaded and waited for on the spot.
 */
#include "game/scenes/detail/scene_art.h"

#include <algorithm>

#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/render/texture2d.h"

namespace MFN::Scenes {

// ---- ArtPreload ------------------------------------------------------------

ArtPreload::ArtPreload(const std::vector<std::string>& keys) {
  for (const std::string& key : keys)
    for (const Engine::ResourceLocationPtr& location : Engine::AssetLoader::Locate(key, typeid(Engine::Texture2D))) {
      // Loads are keyed by primary key, so a texture found under both a label and its own address
      // is loaded, counted and released once.
      auto& load = m_loads[location->primaryKey];
      // The scene's SceneArt reports a failed load when the scene shows that art.
      if (!load.IsValid())
        load = Engine::AssetLoader::LoadAssetAsync<Engine::Texture2D>(location, Engine::FailureReport::Caller);
    }
}

ArtPreload::~ArtPreload() {
  for (auto& [address, load] : m_loads) Engine::AssetLoader::Release(load);
}

float ArtPreload::Progress() const {
  // Guards the division below, which would otherwise be 0 / 0. With four loads and three done the
  // result is 0.75.
  if (m_loads.empty()) return 1;
  const auto done = std::count_if(m_loads.begin(), m_loads.end(), [](const auto& l) { return l.second.IsDone(); });
  return float(done) / float(m_loads.size());
}

bool ArtPreload::IsDone() const {
  return std::all_of(m_loads.begin(), m_loads.end(), [](const auto& l) { return l.second.IsDone(); });
}

void ArtPreload::Finish() {
  for (auto& [address, load] : m_loads) Engine::AssetLoader::WaitForCompletion(load);
}

Engine::SceneManager::Preparer ArtPreload::For(std::function<std::vector<std::string>()> keys) {
  return [keys = std::move(keys)] { return std::make_unique<ArtPreload>(keys()); };
}

// ---- SceneArt --------------------------------------------------------------

SceneArt::SceneArt(std::string logPrefix, float pixelsPerUnit)
    : m_logPrefix(std::move(logPrefix)), m_pixelsPerUnit(pixelsPerUnit) {
  // With no preload, or one of another type, the cast gives null and the map starts empty; Get
  // then loads each address when it is first asked for.
  if (auto* preload = dynamic_cast<ArtPreload*>(Engine::SceneManager::BuildingPreload()))
    for (const auto& [address, load] : preload->Loads()) m_loads[address] = load.Acquire();
}

SceneArt::~SceneArt() {
  for (auto& [address, load] : m_loads) Engine::AssetLoader::Release(load);
}

std::unique_ptr<Engine::Sprite> SceneArt::MakeSprite(std::shared_ptr<Engine::Texture2D> texture) const {
  // The size is read before the pointer is moved into Create, since the moved-from pointer is
  // empty afterwards.
  const Engine::Rect whole{0, 0, float(texture->Width()), float(texture->Height())};
  return Engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, m_pixelsPerUnit);
}

// The sprite stays owned by m_sprites, so the returned pointer is good only while this component
// lives.
Engine::Sprite* SceneArt::Get(const std::string& address) {
  if (auto it = m_sprites.find(address); it != m_sprites.end()) return it->second.get();
  // A new address gets an empty handle here. Filling it through the reference puts the late load
  // in m_loads, where the destructor releases it too.
  auto& load = m_loads[address];
  if (!load.IsValid()) {
    load = Engine::AssetLoader::LoadAssetAsync<Engine::Texture2D>(address, Engine::FailureReport::Caller);
    m_lateLoads.push_back(address);
  }
  Engine::AssetLoader::WaitForCompletion(load);
  std::shared_ptr<Engine::Texture2D> texture = load.Result();
  if (!texture) {
    const std::string why = load.OperationException();
    Engine::Log::Warning(m_logPrefix + " Art '" + address + "' cannot be read: " + (why.empty() ? "no picture" : why));
    texture = std::make_shared<Engine::Texture2D>(1, 1);
    texture->Fill({255, 255, 255, 255});
  }
  texture->SetFilterMode(Engine::FilterMode::Bilinear);
  // Scene art is drawn scaled and never tiled: sampled with repeat, a
  // picture's bottom row (a portrait's shadow) bleeds in above its top.
  texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
  return (m_sprites[address] = MakeSprite(std::move(texture))).get();
}

Engine::Sprite* SceneArt::White() {
  if (!m_white) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    // 16 pixels fill the 4 x 4 texture.
    texture->SetPixels32(std::vector<Engine::Color32>(16, Engine::Color32{255, 255, 255, 255}));
    texture->Apply();
    m_white = MakeSprite(std::move(texture));
  }
  return m_white.get();
}

}  // namespace MFN::Scenes
