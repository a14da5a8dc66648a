/*
 * Turns a page's JSON text into a PaintingPageConfig and works out where its artwork file lies.
 * Decode parses the text, TakeFields lifts out the keys this game adds, and what is left is
 * written back to text for the generic canvas decoder. Derive then joins the generic page with
 * those fields, either at once or in a main-thread step when the generic decoder asks for one.
 * RegisterAssetType has to run before the loader can find Decode under the type's name.
 */
#include "game/painting/painting_page_config.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_types.h"
#include "engine/core/application.h"
#include "painting/canvas/detail/page_config_decoder.h"

namespace MFN::Painting {

namespace {

using Json = nlohmann::json;
using Base = FernHall::Games::Painting::PaintingPageConfig;

// Holds the fields between the two decoding steps. The initial values stand for keys the JSON
// leaves out, and match the defaults of PaintingPageConfig.
struct PageFields {
  Globals::CHARACTERS character = Globals::CHARACTERS::Colonel_Wemby;
  int id = 0;
  PaintingShape shape = PaintingShape::Square;
  std::string pageName;
};

// Takes this game's fields out of the page's JSON (leaving the generic page
// for the canvas decoder); an error text when one of them is wrong.
std::string TakeFields(Json& root, PageFields& fields) {
  if (!root.is_object()) return "is not a JSON object";
  if (root.contains("characterName")) {
    const Json& v = root["characterName"];
    // The type test comes first because get<std::string>() throws on a number or object, and
    // Decode calls this outside its try block.
    auto parsed = v.is_string() ? Globals::ParseCharacter(v.get<std::string>()) : std::nullopt;
    if (!parsed || *parsed == Globals::CHARACTERS::None)
      return "characterName " + v.dump() + " is not one of the characters";
    fields.character = *parsed;
    // v refers into root and is dead after the erase, which is why the parsed value is stored
    // first.
    root.erase("characterName");
  }
  if (root.contains("id")) {
    if (!root["id"].is_number_integer()) return "id " + root["id"].dump() + " is not an integer";
    fields.id = root["id"].get<int>();
    root.erase("id");
  }
  if (root.contains("name")) {
    // An empty name is refused because name() reads an empty m_pageName as "build it from
    // character and id".
    if (!root["name"].is_string() || root["name"].get<std::string>().empty())
      return "name " + root["name"].dump() + " is not a page name";
    fields.pageName = root["name"].get<std::string>();
    root.erase("name");
  }
  if (root.contains("shape")) {
    const Json& v = root["shape"];
    // Comparing a JSON number or object with a string is simply unequal, so a wrong type ends in
    // the error text without a throw.
    if (v == "Square") fields.shape = PaintingShape::Square;
    else if (v == "Rectangular") fields.shape = PaintingShape::Rectangular;
    else return "shape " + v.dump() + " is neither \"Square\" nor \"Rectangular\"";
    root.erase("shape");
  }
  return {};
}

// The generic decoder makes a Base object, which cannot be cast down, so a new page takes over its
// canvases. A null base stays null.
std::shared_ptr<PaintingPageConfig> Derive(const std::shared_ptr<Base>& base, const PageFields& fields) {
  if (!base) return nullptr;
  auto page = std::make_shared<PaintingPageConfig>();
  page->canvases() = base->canvases();
  page->m_characterName = fields.character;
  page->m_id = fields.id;
  page->m_shape = fields.shape;
  page->m_pageName = fields.pageName;
  return page;
}

Engine::Decoded<PaintingPageConfig> Decode(const Engine::AssetSource& source) {
  using Result = Engine::Decoded<PaintingPageConfig>;
  Json root;
  try {
    root = Json::parse(source.Text());
  } catch (const Json::exception& e) {
    return Result::Fail("[PaintingPageConfig] " + source.path + ": not valid JSON: " + e.what());
  }
  PageFields fields;
  if (std::string error = TakeFields(root, fields); !error.empty())
    return Result::Fail("[PaintingPageConfig] " + source.path + ": " + error);

  // The source is const, so a copy carries the reduced JSON. It keeps the path, and only its bytes
  // are replaced.
  Engine::AssetSource generic = source;
  const std::string text = root.dump();
  generic.bytes.assign(text.begin(), text.end());
  Engine::Decoded<Base> base = FernHall::Games::Painting::detail::DecodePageConfig(generic);
  if (!base.error.empty()) return Result::Fail(base.error);
  // The canvases exist only after finish has run, so Derive waits with it. The closure holds its
  // own fields because the local ones end with this call.
  if (base.mainThread)
    return Result::OnMainThread([finish = std::move(base.mainThread), fields](std::string& error) {
      return Derive(finish(error), fields);
    });
  return Result::Ok(Derive(base.asset, fields));
}

}  // namespace

std::string PaintingPageConfig::name() const {
  return m_pageName.empty() ? Globals::Name(m_characterName) + "-" + std::to_string(m_id) : m_pageName;
}

std::string PaintingPageConfig::SaveDirectory() { return Engine::Application::PersistentDataPath() + "/Artwork"; }

std::string PaintingPageConfig::SaveFileName(Globals::CHARACTERS characterName, int id) {
  return Globals::Name(characterName) + "-" + std::to_string(id) + ".jpg";
}

std::string PaintingPageConfig::SaveLocation(Globals::CHARACTERS characterName, int id) {
  const std::string dir = SaveDirectory();
  std::error_code ec;
  // With an error code the call does not throw; the path is returned whether or not the directory
  // could be made.
  std::filesystem::create_directories(dir, ec);
  return (std::filesystem::path(dir) / SaveFileName(characterName, id)).string();
}

// Goes through SaveLocation, so merely asking also creates the directory. A file system error
// counts as not painted.
bool PaintingPageConfig::HasPainted(Globals::CHARACTERS characterName, int id) {
  std::error_code ec;
  return std::filesystem::exists(SaveLocation(characterName, id), ec);
}

void PaintingPageConfig::RegisterAssetType() {
  Base::RegisterAssetType();
  // Makes repeated calls harmless, such as the one at the start of each picture replay.
  if (Engine::AssetTypes::IsRegistered(AssetTypeName)) return;
  Engine::AssetTypes::Register<PaintingPageConfig, Base>(AssetTypeName, &Decode);
}

}  // namespace MFN::Painting
