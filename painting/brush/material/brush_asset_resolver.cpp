/*
 * Turns catalog addresses into textures and materials and keeps them in one process-wide store.
 * Resolve picks the finder from the type of the reference; a finder looks in the store, then among
 * the recorded failures, and only then reads and decodes the file. Materials fetch their textures
 * through FindTexture, so both share the same texture objects. The store owns everything, and the
 * plain pointers handed out are good until Clear.
 */
#include "painting/brush/material/brush_asset_resolver.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "engine/image/rgba_pixels.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "painting/brush/asset_reference.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_shaders.h"
#include "painting/brush/material/erase_shaders.h"

namespace FernHall::Games::Painting::Tools {

namespace {

constexpr const char* kPrefix = "[PaintingBrushAssetResolver] ";

// The objects sit behind unique_ptr, and their addresses are given out as plain pointers. An
// object stays where it is however much the maps grow.
struct Store {
  std::map<std::string, std::unique_ptr<Engine::Material>> materials;
  std::map<std::string, std::unique_ptr<Engine::Texture2D>> textures;
  std::map<std::string, std::string> failed;  // address -> its problem, reported once
  int quiet = 0;  // > 0: a texture loaded for a material; the material's line reports it
};

Store& S() {
  // The initialiser runs once, on first use, and registers Clear as a reset hook at the same time.
  // A reset therefore empties the store but never deletes it.
  static Store* store = [] {
    Engine::App::AddResetHook("PaintingBrushAssetResolver", &PaintingBrushAssetResolver::Clear);
    return new Store();  // outlives static teardown: engine objects may still refer to it
  }();
  return *store;
}

// Always returns false, so a bool function can end with `return Fail(...)`. The first problem
// recorded for an address stands; later ones are dropped without a log line.
bool Fail(const std::string& address, const std::string& problem) {
  Store& s = S();
  if (s.failed.count(address)) return false;
  s.failed[address] = problem;
  // A quiet failure is still recorded above, which is where BindTexture finds the reason to quote.
  if (s.quiet == 0) Engine::Log::Error(kPrefix + address + ": " + problem);
  return false;
}

// The bytes of the first catalog entry under `address` of catalog type `type`.
bool ReadAsset(const std::string& address, const char* type, std::vector<uint8_t>& bytes, std::string& path) {
  for (auto& location : Engine::AssetLoader::Locate(address)) {
    // One address can have entries of several types. The first of the wanted type decides: if its
    // file can't be opened, later entries aren't tried.
    if (location->type != type) continue;
    path = location->contentRoot + "/" + location->file;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(address, "cannot read " + path);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  return Fail(address, std::string("no ") + type + " under this address in the catalog");
}

bool ReadVector(const nlohmann::json& j, Engine::Vector2& v) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  v = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

bool BindTexture(Engine::Material& m, const std::string& address, const std::string& name, const nlohmann::json& j) {
  // An entry is either the address itself or an object holding "Address". A missing "Address"
  // yields a JSON null, which the string check below refuses.
  const nlohmann::json& ref = j.is_object() ? j.value("Address", nlohmann::json()) : j;
  if (!ref.is_string()) return Fail(address, "texture " + name + " has no address");
  const std::string textureAddress = ref.get<std::string>();
  // Without the counter a broken texture would give two error lines, its own and the material's.
  // It has to be back at its old value before the Fail below, or the material's line would be lost
  // too.
  ++S().quiet;
  Engine::Texture2D* texture = PaintingBrushAssetResolver::FindTexture(textureAddress);
  --S().quiet;
  if (!texture)
    return Fail(address, "texture " + name + " (" + textureAddress + ") did not load: " + S().failed[textureAddress]);
  m.SetTexture(name, texture);
  // The plain string form carries no options, so binding the texture is all there is to do.
  if (!j.is_object()) return true;
  Engine::Vector2 v;
  if (j.contains("Wrap")) {
    const std::string wrap = j["Wrap"].is_string() ? j["Wrap"].get<std::string>() : "";
    if (wrap != "Clamp" && wrap != "Repeat") return Fail(address, "texture " + name + ": Wrap must be Clamp or Repeat");
    // The wrap mode is set on the texture object, which is shared by address, while scale and
    // offset are set on this material under the texture's name.
    texture->SetWrapMode(wrap == "Clamp" ? Engine::TextureWrapMode::Clamp : Engine::TextureWrapMode::Repeat);
  }
  if (j.contains("Scale")) {
    if (!ReadVector(j["Scale"], v)) return Fail(address, "texture " + name + ": Scale must be [x, y]");
    m.SetTextureScale(name, v);
  }
  if (j.contains("Offset")) {
    if (!ReadVector(j["Offset"], v)) return Fail(address, "texture " + name + ": Offset must be [x, y]");
    m.SetTextureOffset(name, v);
  }
  return true;
}

std::unique_ptr<Engine::Material> ParseMaterial(const std::string& address, const std::vector<uint8_t>& bytes) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(bytes.begin(), bytes.end());
  } catch (const std::exception& e) {
    Fail(address, std::string("broken JSON: ") + e.what());
    return nullptr;
  }
  // is_object() has to be tested first, because value() throws on JSON that isn't an object. The
  // null default makes a missing "Shader" fail the same test as one of the wrong type.
  if (!j.is_object() || !j.value("Shader", nlohmann::json()).is_string()) {
    Fail(address, "a material needs a \"Shader\" name");
    return nullptr;
  }
  const std::string shaderName = j["Shader"].get<std::string>();
  // Both calls come before Find so that the shaders they provide can be found by name.
  EnsureEraseShaders();
  EnsureBrushShaders();
  Engine::Shader* shader = Engine::Shader::Find(shaderName);
  if (!shader) {
    Fail(address, "unknown shader " + shaderName);
    return nullptr;
  }
  // Held locally until the whole file has been read: any failure below destroys the half-built
  // material, and the store never sees it.
  auto m = std::make_unique<Engine::Material>(shader);
  m->SetName(address);
  for (auto& [key, value] : j.items()) {
    if (key == "Shader") continue;
    // A known key with the wrong kind of value, such as "Textures" given as a list, matches none
    // of these branches and ends in the "unknown or malformed" error.
    if (key == "Textures" && value.is_object()) {
      for (auto& [name, t] : value.items())
        if (!BindTexture(*m, address, name, t)) return nullptr;
    } else if (key == "Floats" && value.is_object()) {
      for (auto& [name, f] : value.items()) {
        // The comma operator runs Fail for its record and log line and then returns null as the
        // result.
        if (!f.is_number()) return Fail(address, "float " + name + " is not a number"), nullptr;
        m->SetFloat(name, f.get<float>());
      }
    } else if (key == "Colors" && value.is_object()) {
      for (auto& [name, c] : value.items()) {
        if (!c.is_array() || c.size() != 4) return Fail(address, "colour " + name + " must be [r, g, b, a]"), nullptr;
        // All four parts are checked before any is read; [1, 1, 1] is already refused by the size
        // test, as alpha has no default.
        for (auto& part : c)
          if (!part.is_number()) return Fail(address, "colour " + name + " must be [r, g, b, a]"), nullptr;
        m->SetColor(name, {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
      }
    } else if (key == "Keywords" && value.is_array()) {
      for (auto& k : value) {
        if (!k.is_string()) return Fail(address, "keywords must be names"), nullptr;
        m->EnableKeyword(k.get<std::string>());
      }
    } else {
      Fail(address, "unknown or malformed field \"" + key + "\"");
      return nullptr;
    }
  }
  return m;
}

}  // namespace

// Has to run before the brushes are loaded: the loader calls the resolver during a load and
// doesn't come back to a finished brush.
void PaintingBrushAssetResolver::Install() { PaintingBrushLoader::SetReferenceResolver(&Resolve); }

// The dynamic casts tell which kind of asset is wanted. A failed lookup stores null in `value`,
// and a reference of some other kind is left as it is.
void PaintingBrushAssetResolver::Resolve(AssetReferenceBase& reference) {
  if (auto* m = dynamic_cast<AssetReference<Engine::Material>*>(&reference))
    m->value = FindMaterial(m->address);
  else if (auto* t = dynamic_cast<AssetReference<Engine::Texture2D>*>(&reference))
    t->value = FindTexture(t->address);
}

Engine::Texture2D* PaintingBrushAssetResolver::FindTexture(const std::string& address) {
  Store& s = S();
  if (auto it = s.textures.find(address); it != s.textures.end()) return it->second.get();
  // A recorded failure is final until Clear, so a bad file isn't read and reported again for each
  // brush that names it.
  if (s.failed.count(address)) return nullptr;
  std::vector<uint8_t> bytes;
  std::string path;
  if (!ReadAsset(address, "Texture", bytes, path)) return nullptr;
  Engine::ImageData image;
  std::string error;
  if (!Engine::ImageDecoder::Decode(bytes, image, error)) return Fail(address, path + ": " + error), nullptr;
  auto texture = std::make_unique<Engine::Texture2D>(image.width, image.height);
  // Fills the new texture's own pixel buffer, which was sized from the decoded image; MarkChanged
  // follows once the pixels are in place.
  Engine::ExpandToRgba32(image, texture->PixelData());
  texture->MarkChanged();
  texture->SetName(address);
  // The assignment returns the map's own unique_ptr, so get() gives the pointer after ownership
  // has moved into the store.
  return (s.textures[address] = std::move(texture)).get();
}

Engine::Material* PaintingBrushAssetResolver::FindMaterial(const std::string& address) {
  Store& s = S();
  if (auto it = s.materials.find(address); it != s.materials.end()) return it->second.get();
  if (s.failed.count(address)) return nullptr;
  std::vector<uint8_t> bytes;
  std::string path;
  if (!ReadAsset(address, "Material", bytes, path)) return nullptr;
  auto material = ParseMaterial(address, bytes);
  // ParseMaterial has already recorded the reason, so there is nothing to report here.
  if (!material) return nullptr;
  return (s.materials[address] = std::move(material)).get();
}

// Materials go first, since they were given plain pointers to the textures. Forgetting the
// failures lets those addresses be tried again. Pointers obtained earlier, including those in the
// references of loaded brushes, must not be used after this.
void PaintingBrushAssetResolver::Clear() {
  Store& s = S();
  s.materials.clear();
  s.textures.clear();
  s.failed.clear();
}

}  // namespace FernHall::Games::Painting::Tools
