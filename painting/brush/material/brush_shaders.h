#pragma once
// The brush shaders that stamp strokes into a canvas, registered with the
// engine's shader registry under the names brush materials give
// ("Shader": "Brush/StampRegion"). See brush_shaders.cpp for their maths.
#include <optional>

#include "engine/math/rect.h"

namespace Engine {
class Material;
}

namespace FernHall::Games::Painting::Tools {

constexpr const char* kBrushStamp = "Brush/Stamp";
constexpr const char* kBrushStampRegion = "Brush/StampRegion";
constexpr const char* kBrushStampPattern = "Brush/StampPattern";
constexpr const char* kBrushStampRegionPattern = "Brush/StampRegionPattern";

// Registers the four shaders once; later calls do nothing. Whatever looks a
// brush shader up by name calls it first (the material resolver does).
void EnsureBrushShaders();

// Where a stamp drawn with `material` can paint, in canvas coordinates (UV
// set 1, 0..1 across the canvas), when it is a region stamp: the box of the
// region map's texels its region test keeps, a little wider, and unbounded
// past a page edge the region reaches (the clamped map repeats edge texels
// there). None when the stamp may paint anywhere. The last answer is kept,
// so a growing fill scans the map once.
std::optional<Engine::Rect> RegionStampCanvasBounds(const Engine::Material& material);

}  // namespace FernHall::Games::Painting::Tools
