#pragma once
// The eraser's stamp shaders, "Brush/Erase" and "Brush/EraseRegion": they
// move the canvas back towards the page's starting picture ("_StartTex")
// under a soft dab; the region variant stays inside the region the line
// began in. See erase_shaders.cpp for the maths.

namespace FernHall::Games::Painting::Tools {

inline constexpr const char* c_eraseShaderName = "Brush/Erase";
inline constexpr const char* c_eraseRegionShaderName = "Brush/EraseRegion";

// Registers both with the engine's shader registry (once).
void EnsureEraseShaders();

}  // namespace FernHall::Games::Painting::Tools
