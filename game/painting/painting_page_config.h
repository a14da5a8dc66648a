#pragma once
// MFN::Painting::PaintingPageConfig: a character's page — the canvases of
// the generic page plus the character, its page number and the page shape.
// Loaded as asset type "PaintingPageConfig" from JSON:
//
//   {"characterName": "Nib", "id": 0, "shape": "Square", "canvases": [...]}
//
// ("canvases" as in the generic page; "shape" is "Square" or "Rectangular").
// A colouring-book page has a name of its own instead: {"name": "Book-Cat", ...}.
// Its static operations name the file a captured artwork belongs in.
#include <string>

#include "game/painting/painting_types.h"
#include "painting/canvas/painting_page_config.h"

namespace MFN::Painting {

class PaintingPageConfig : public FernHall::Games::Painting::PaintingPageConfig {
 public:
  static inline const char* AssetTypeName = "PaintingPageConfig";

  Globals::CHARACTERS characterName() const { return m_characterName; }
  int id() const { return m_id; }
  PaintingShape shape() const { return m_shape; }
  // "{character}-{id}", e.g. "Nib-0", or the page's own name: the prefix of its canvas ids.
  std::string name() const;

  // The app's persistent data path + "/Artwork".
  static std::string SaveDirectory();
  // "{character}-{id}.jpg".
  static std::string SaveFileName(Globals::CHARACTERS characterName, int id);
  // Creates SaveDirectory() when missing; the directory joined with the file name.
  static std::string SaveLocation(Globals::CHARACTERS characterName, int id);
  static bool HasPainted(Globals::CHARACTERS characterName, int id);
  std::string SaveLocation() const { return SaveLocation(m_characterName, m_id); }
  bool HasPainted() const { return HasPainted(m_characterName, m_id); }

  // Registers "PaintingPageConfig" (and the generic page type) with the asset loader, once.
  static void RegisterAssetType();

  // Authored fields (public so pages can also be built in code).
  Globals::CHARACTERS m_characterName = Globals::CHARACTERS::Colonel_Wemby;
  int m_id = 0;
  PaintingShape m_shape = PaintingShape::Square;
  std::string m_pageName;  // a book page's own name; empty for a character's page
};

}  // namespace MFN::Painting
