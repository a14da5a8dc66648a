#pragma once
// Registration of the engine's built-in shaders.
namespace Engine::detail {
void RegisterBuiltinShaders();
void RegisterBrushShaders();
}  // namespace Engine::detail
