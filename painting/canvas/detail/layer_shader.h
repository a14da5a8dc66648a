#pragma once
// "Painting/Layer": the shader of the canvas layers (the drawing's render
// texture and the line art): _MainTex x vertex colour x _Color, blended
// "over" with straight alpha, like the engine's sprite shader. Layers are
// usually drawn one texel per screen pixel, so a span that lands exactly on
// texel centres with no tint is blended straight from the texture row,
// without sampling; anything else takes the sampled path.
namespace FernHall::Games::Painting::detail {

inline constexpr const char* kLayerShaderName = "Painting/Layer";

// Registers the shader once; later calls do nothing.
void EnsureLayerShader();

}  // namespace FernHall::Games::Painting::detail
