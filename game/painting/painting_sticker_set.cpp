/*
 * Reads the sticker list from JSON into categories, keeping the file's order. A bad sticker entry
 * costs only itself, while an unreadable file or a JSON error costs the whole list. Each of these
 * failures is logged.
 */
#include "game/painting/painting_sticker_set.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingStickerSet"};

namespace MFN::Painting {

namespace {
// A name the record, the picture's file and the voice line can all carry.
bool IsStickerName(const std::string& name) {
  // Lowercase ASCII letters, digits and underscores pass, so "red_fox2" is accepted and "Red Fox"
  // is not.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}
}  // namespace

std::vector<PaintingStickerCategory> PaintingStickerSet::Load(const std::string& file) {
  const std::string path = file.empty() ? Engine::Application::ContentPath() + "/" + c_listFile : file;
  std::string error;
  auto text = Engine::Files::ReadText(path, &error);
  MFN_WARN_FAIL_COND_V(!text, {}, kLog, "Sticker list " + path + " cannot be read (" + error + "); the tray is empty");
  std::vector<PaintingStickerCategory> categories;
  try {
    const nlohmann::json doc = nlohmann::json::parse(*text);
    for (const auto& entry : doc.at("categories")) {
      PaintingStickerCategory category{entry.at("category").get<std::string>(), {}};
      for (const auto& sticker : entry.at("stickers")) {
        // The type is tested first because get<std::string>() throws on a number or object, and
        // the catch below would then drop the whole list.
        if (sticker.is_string() && IsStickerName(sticker.get<std::string>())) {
          category.stickers.push_back(sticker.get<std::string>());
          continue;
        }
        kLog.Warning("Sticker list " + path + " has an entry " + sticker.dump() + " in '" + category.name +
                     "' that is not a sticker name; it is left out");
      }
      if (!category.stickers.empty()) categories.push_back(std::move(category));
    }
  } catch (const nlohmann::json::exception& e) {
    // Categories already gathered go too: if the third entry lacks "stickers", at() throws and the
    // first two are lost.
    kLog.Warning("Sticker list " + path + " is malformed (" + e.what() + "); the tray is empty");
    return {};
  }
  return categories;
}

}  // namespace MFN::Painting
