#pragma once
// Enumerations shared by the painting activity's components.
#include "game/shell/globals.h"

namespace MFN::Painting {

enum class PaintingToolType { Brush = 0, Bucket = 1, Sticker = 2 };
enum class PaintingShape { Square = 0, Rectangular = 1 };
// Authored on pages; no operation of the activity selects by it.
enum class PaintingEnvironment { Forrest = 0, Table = 1 };

}  // namespace MFN::Painting
