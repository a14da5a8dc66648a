#pragma once
// PaintingBrushLoader: brush files (JSON) to brushes and back.
//
//   { "Filters": [ { "Id": "start", "Type": "PaintingFilterDrawFirstPoint",
//                    "NextFilter": "next", <setting>: <value>, ... }, ... ],
//     "StartFilter": "start", "MinSize": [1, 1], "BaseSize": [100, 100],
//     "BrushTexture": "<texture address>" | null }
//
// Settings are named by field (the node registry lists them): numbers,
// booleans, vectors as [x, y], enums by member name, bit-flag fields
// (PointType, PointState) as integers, records as objects. Links (NextFilter,
// Yes, No) name a node's Id or are null; materials and textures are asset
// addresses. A bad file (unknown node type or setting, wrong value type, link
// to a missing node, no start filter, a cycle, broken JSON) is refused with
// one error line naming it and the fault; nothing is thrown.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "painting/brush/painting_brush.h"

namespace FernHall::Games::Painting::Tools {

class PaintingBrushLoader {
 public:
  static std::shared_ptr<PaintingBrush> LoadFile(const std::string& path);
  // `sourceName` names the text in log lines (a file name or an address).
  static std::shared_ptr<PaintingBrush> LoadText(std::string_view text, const std::string& sourceName);

  // Every setting of every node is written, so a loaded brush written back
  // gives the same JSON as a file that lists them all.
  static nlohmann::json ToJson(const PaintingBrush& brush);
  static std::string Write(const PaintingBrush& brush);

  // Called for every non-empty material or texture address of a loaded brush
  // to fill in the referenced object; without a resolver they read as none.
  using ReferenceResolver = std::function<void(AssetReferenceBase&)>;
  static void SetReferenceResolver(ReferenceResolver resolver);
};

}  // namespace FernHall::Games::Painting::Tools
