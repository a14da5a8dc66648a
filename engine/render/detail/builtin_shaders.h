#pragma once
// Registration of the engine's built-in shaders.
namespace Engine::detail {
void RegisterBuiltinShaders();
}  // namespace Engine::detail
