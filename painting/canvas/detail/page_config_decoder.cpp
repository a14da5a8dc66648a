/*
 * Turns the JSON text of a page configuration into canvases in two phases. DecodePageConfig hands
 * each item of the canvas list to ReadEntry, which checks the fields and appends decoded pictures
 * to one vector shared by the whole page, remembering them by index. Bad input is thrown and ends
 * as a failed result, so one bad canvas rejects the whole page. On success the entries and
 * pictures pass to a main-thread step, which builds textures and sprites and moves the finished
 * canvases into the config in file order.
 */
#include "painting/canvas/detail/page_config_decoder.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/resource_location.h"
#include "engine/core/log_tag.h"
#include "engine/image/image_decoder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "painting/canvas/detail/image_pixels.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingPageConfig"};

namespace FernHall::Games::Painting::detail {

namespace {

using Json = nlohmann::json;

// A picture named by an entry, decoded on the worker thread.
struct Picture {
  std::string address;
  std::string name;  // file stem: the sprite's name
  Engine::ImageData image;
};

struct Entry {
  PaintingPageCanvas canvas;  // flags and scale; pictures attached on the main thread
  // -1 means no picture. Indices are kept instead of pointers because the vector can reallocate
  // when a later entry adds its pictures.
  int outline = -1, mask = -1, region = -1;  // indices into the pictures
  float pixelsPerUnit = 1;
};

// Thrown by the readers below with a text that names the canvas and field; DecodePageConfig
// catches it and puts the file's path in front.
struct Failure {
  std::string text;
};

// Cuts the folders first and then the last extension: "art/fox.line.png" gives "fox.line", and a
// name without a dot stays whole.
std::string Stem(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Finds the catalog entry of `address` and decodes its image file. The
// catalog is read-only while loads run, so locating from a worker is safe.
Picture ReadPicture(const Engine::AssetSource& source, const std::string& address, const std::string& where) {
  auto locations = Engine::AssetLoader::Locate(address);
  if (locations.empty()) throw Failure{where + " names '" + address + "', which is not in the catalog"};
  // When the catalog lists several locations for one address, the first is used.
  const auto& location = *locations.front();
  auto bytes = source.ReadContent(location.file);
  if (!bytes) throw Failure{where + " names '" + address + "', whose file '" + location.file + "' cannot be read"};
  Picture picture{address, Stem(location.file), {}};
  std::string error;
  if (!Engine::ImageDecoder::Decode(*bytes, picture.image, error))
    throw Failure{where + " names '" + address + "', whose file '" + location.file + "' does not decode: " + error};
  return picture;
}

// A missing key gives the fallback, but a key that is present must hold a boolean: even null is
// refused. The contains test has to come first, since indexing a const Json with an absent key is
// undefined.
bool ReadBool(const Json& object, const char* key, bool fallback, const std::string& where) {
  if (!object.contains(key)) return fallback;
  if (!object[key].is_boolean()) throw Failure{where + " '" + key + "' must be true or false"};
  return object[key].get<bool>();
}

std::shared_ptr<Engine::Texture2D> MakeTexture(const Picture& picture, Engine::FilterMode filter,
                                               Engine::TextureWrapMode wrap) {
  const auto& img = picture.image;
  auto texture = std::make_shared<Engine::Texture2D>(img.width, img.height, Engine::TextureFormat::RGBA32);
  CopyImageInto(img, *texture);
  texture->SetFilterMode(filter);
  texture->SetWrapMode(wrap);
  texture->SetName(picture.name);
  return texture;
}

// The sprite covers the whole picture with its pivot in the centre. 1024 pixels at 100 pixels per
// unit make it 10.24 units wide.
std::shared_ptr<Engine::Sprite> MakeSprite(const Picture& picture, float pixelsPerUnit) {
  auto texture = MakeTexture(picture, Engine::FilterMode::Bilinear, Engine::TextureWrapMode::Clamp);
  const Engine::Rect rect(0, 0, float(picture.image.width), float(picture.image.height));
  std::shared_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(texture, rect, {0.5f, 0.5f}, pixelsPerUnit);
  sprite->SetName(picture.name);
  return sprite;
}

Entry ReadEntry(const Engine::AssetSource& source, const Json& item, int index, std::vector<Picture>& pictures) {
  const std::string where = "canvas " + std::to_string(index);
  if (!item.is_object()) throw Failure{where + " is not an object"};
  static const std::set<std::string> known = {"saveAndLoad",  "isTransparrent", "outlineSprite", "maskSprite",
                                              "regionTexture", "scaleOutline",  "outlineScale",  "pixelsPerUnit"};
  // Unknown keys are reported but do not fail the page, so a misspelt key leaves its default in
  // force: "isTransparent" with one r is warned about and the canvas stays transparent.
  for (const auto& [key, value] : item.items())
    if (!known.count(key)) kLog.Warning(source.path + ": " + where + " has unknown field '" + key + "', ignored");
  Entry entry;
  entry.canvas.SetSaveAndLoad(ReadBool(item, "saveAndLoad", false, where));
  entry.canvas.SetIsTransparrent(ReadBool(item, "isTransparrent", true, where));
  entry.canvas.SetScaleOutline(ReadBool(item, "scaleOutline", false, where));
  if (item.contains("outlineScale")) {
    const Json& s = item["outlineScale"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
      throw Failure{where + " 'outlineScale' must be a list of two numbers"};
    entry.canvas.SetOutlineScale({s[0].get<float>(), s[1].get<float>()});
  }
  if (item.contains("pixelsPerUnit")) {
    // Tested after the conversion to float, so a positive number too small for a float becomes 0
    // and is refused as well; ComputeSize in the canvas controller divides by this value.
    if (!item["pixelsPerUnit"].is_number() || item["pixelsPerUnit"].get<float>() <= 0)
      throw Failure{where + " 'pixelsPerUnit' must be a positive number"};
    entry.pixelsPerUnit = item["pixelsPerUnit"].get<float>();
  }
  // A missing key, null and an empty address all mean "no picture" and give -1. Otherwise the
  // picture is appended and its index returned; an address named twice is decoded twice.
  auto picture = [&](const char* key) {
    if (!item.contains(key) || item[key].is_null()) return -1;
    if (!item[key].is_string()) throw Failure{where + " '" + key + "' must be an asset address"};
    const std::string address = item[key].get<std::string>();
    if (address.empty()) return -1;
    pictures.push_back(ReadPicture(source, address, where + " '" + key + "'"));
    return int(pictures.size()) - 1;
  };
  entry.outline = picture("outlineSprite");
  entry.mask = picture("maskSprite");
  entry.region = picture("regionTexture");
  return entry;
}

}  // namespace

Engine::Decoded<PaintingPageConfig> DecodePageConfig(const Engine::AssetSource& source) {
  using Result = Engine::Decoded<PaintingPageConfig>;
  // Held by shared pointers because the main-thread step runs on them after this function's locals
  // are gone.
  auto pictures = std::make_shared<std::vector<Picture>>();
  auto entries = std::make_shared<std::vector<Entry>>();
  try {
    const Json root = Json::parse(source.Text());
    if (!root.is_object() || !root.contains("canvases") || !root["canvases"].is_array())
      return Result::Fail("[PaintingPageConfig] " + source.path + ": no list of canvases");
    for (const auto& [key, value] : root.items())
      if (key != "canvases") kLog.Warning(source.path + ": unknown field '" + key + "', ignored");
    // Counted from 0, so "canvas 2" in a message is the third item of the list.
    int index = 0;
    for (const Json& item : root["canvases"]) entries->push_back(ReadEntry(source, item, index++, *pictures));
  } catch (const Json::exception& e) {
    return Result::Fail("[PaintingPageConfig] " + source.path + ": not valid JSON: " + e.what());
  } catch (const Failure& f) {
    return Result::Fail("[PaintingPageConfig] " + source.path + ": " + f.text);
  }
  // Engine objects are made on the main thread.
  return Result::OnMainThread([pictures, entries](std::string&) {
    auto config = std::make_shared<PaintingPageConfig>();
    for (Entry& e : *entries) {
      if (e.outline >= 0) e.canvas.SetOutlineSprite(MakeSprite((*pictures)[e.outline], e.pixelsPerUnit));
      if (e.mask >= 0) e.canvas.SetMaskSprite(MakeSprite((*pictures)[e.mask], e.pixelsPerUnit));
      // Point filtering returns the exact texel colour; bilinear filtering would mix neighbouring
      // regions at their borders into colours that belong to neither.
      if (e.region >= 0)
        e.canvas.SetRegionTexture(
            MakeTexture((*pictures)[e.region], Engine::FilterMode::Point, Engine::TextureWrapMode::Clamp));
      // Moves the canvas out of the shared entry, so the step can give complete canvases only on
      // its first run.
      config->canvases().push_back(std::move(e.canvas));
    }
    return config;
  });
}

}  // namespace FernHall::Games::Painting::detail
