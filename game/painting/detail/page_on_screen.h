#pragma once
// Where the page is on the screen, as the active camera shows it, and
// placing UI elements by screen rectangles: the capture frame covers the
// page and the title sits in the space above it, whichever camera the page
// shape and the screen chose.
#include <optional>

#include "engine/math/rect.h"

namespace Engine {
class RectTransform;
}

namespace FernHall::Games::Painting {
class PaintingLogic;
}

namespace MFN::Painting::detail {

// The union of the page's canvases on screen (pixels from the bottom left);
// none without canvases or a main camera.
std::optional<Engine::Rect> PageScreenRect(const FernHall::Games::Painting::PaintingLogic& logic);
// The element's rectangle on screen (its canvas lays it out in pixels or a camera sees it).
Engine::Rect ElementScreenRect(const Engine::RectTransform& element);
// Moves and sizes an element anchored at a point (anchor min = max, any pivot) so that it covers `screen`.
void CoverScreenRect(Engine::RectTransform& element, const Engine::Rect& screen);

}  // namespace MFN::Painting::detail
