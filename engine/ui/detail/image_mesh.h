#pragma once
// Geometry of the UI image types: simple, nine-sliced and filled.
#include "engine/ui/image_types.h"
#include "engine/ui/ui_mesh.h"

namespace Engine::detail {

void BuildSimple(UiMesh& mesh, const Rect& rect, const Rect& uv, Color32 color);
// `border` in local units, `uvBorder` in texture coordinates, both left, bottom, right, top.
void BuildSliced(UiMesh& mesh, const Rect& rect, const Rect& uv, Borders border, Borders uvBorder, bool fillCenter,
                 Color32 color);
// `origin` is the method's origin number; `amount` is clamped to [0, 1].
void BuildFilled(UiMesh& mesh, const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
                 bool clockwise, Color32 color);

}  // namespace Engine::detail
