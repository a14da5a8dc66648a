#pragma once
// The asset types the engine itself provides: "Text", "Texture", "Sprite".
namespace Engine::detail {
void RegisterBuiltinTypes();
}
