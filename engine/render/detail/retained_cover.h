#pragma once
// Where a recorded draw hides what lies under it: the whole tiles that one
// of its axis-aligned quads covers with opaque texels, for shaders whose
// opaque texels are written whatever the target held. A retained screen
// need not draw such tiles again when only the picture under them changed.
#include <vector>

#include "engine/math/rect.h"
#include "engine/render/detail/retained_frame.h"

namespace Engine::detail {

// Appends the tiles (kRetainedTile squares, cut at the target's edges) that
// the item covers with opaque texels.
void AddCoveredTiles(const Frame& f, const Item& item, std::vector<RectInt>& out);

}  // namespace Engine::detail
