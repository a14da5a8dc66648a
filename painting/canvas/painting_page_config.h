#pragma once
// PaintingPageConfig: an authored page, the list of its canvas entries in
// page order (the order gives each canvas its index, depth and sorting
// order). Loaded through the asset loader as type "PageConfig" from a JSON
// file whose entries name their pictures by asset address:
//
//   {"canvases": [{"saveAndLoad": true, "isTransparrent": true,
//                  "outlineSprite": "Pages/TestPage/House-Outline",
//                  "maskSprite": "Pages/TestPage/House-Mask",
//                  "regionTexture": "Pages/TestPage/House-Regions",
//                  "scaleOutline": false, "outlineScale": [1, 1],
//                  "pixelsPerUnit": 1}]}
//
// The pictures are read and decoded with the page on the loader's worker
// thread and become sprites and textures on the main thread; they live as
// long as the page (and any entry copied from it).
#include <string>
#include <string_view>
#include <vector>

#include "painting/canvas/painting_page_canvas.h"

namespace FernHall::Games::Painting {

class PaintingPageConfig {
 public:
  static inline const char* MenuName = "FernHall/Painting/Page Config";
  static inline const char* AssetTypeName = "PageConfig";

  virtual ~PaintingPageConfig() = default;
  const std::vector<PaintingPageCanvas>& canvases() const { return m_canvases; }
  std::vector<PaintingPageCanvas>& canvases() { return m_canvases; }

  // Registers the "PageConfig" asset type with the asset loader (once;
  // the canvas demo, the activity and tests call it before loading pages).
  static void RegisterAssetType();

 protected:
  std::vector<PaintingPageCanvas> m_canvases;
};

}  // namespace FernHall::Games::Painting
