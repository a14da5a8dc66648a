#pragma once
// PaintingStickerSet: the stickers the tray offers, category by category in
// the tray's order, as content/stickers/stickers.json lists them (written
// by tools/stickers/make_stickers.py with the pictures). A sticker's name is
// what the stroke record keeps; its picture is the catalog's
// "Stickers/<name>" (content/stickers/<name>.png), and its spoken name the voice line
// "Audio/vo_sticker_<name>".
#include <string>
#include <vector>

namespace MFN::Painting {

struct PaintingStickerCategory {
  std::string name;                   // "animals", "food", ...
  std::vector<std::string> stickers;  // sticker names, in the tray's order
};

class PaintingStickerSet {
 public:
  static constexpr const char* c_listFile = "stickers/stickers.json";

  // The list under the content folder (or the file given, for tests); a file
  // that is missing or malformed gives one log line naming it, and no
  // stickers. Entries that are not names are left out with a line each.
  static std::vector<PaintingStickerCategory> Load(const std::string& file = "");
  // "Stickers/<name>": the picture's catalog address.
  static std::string ArtAddress(const std::string& name) { return "Stickers/" + name; }
  static std::string VoiceAddress(const std::string& name) { return "Audio/vo_sticker_" + name; }
};

}  // namespace MFN::Painting
