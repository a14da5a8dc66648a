#pragma once
// The brush shaders that stamp strokes into a canvas, registered with the
// engine's shader registry under the names brush materials give
// ("Shader": "Brush/StampRegion"). See brush_shaders.cpp for their maths.
namespace FernHall::Games::Painting::Tools {

constexpr const char* kBrushStamp = "Brush/Stamp";
constexpr const char* kBrushStampRegion = "Brush/StampRegion";
constexpr const char* kBrushStampPattern = "Brush/StampPattern";
constexpr const char* kBrushStampRegionPattern = "Brush/StampRegionPattern";

// Registers the four shaders once; later calls do nothing. Whatever looks a
// brush shader up by name calls it first (the material resolver does).
void EnsureBrushShaders();

}  // namespace FernHall::Games::Painting::Tools
