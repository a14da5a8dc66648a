#pragma once
// The shader behind the outline materials: texture x vertex colour x _Color,
// optionally grey, with an outline of _OutlineColor drawn under it wherever
// an opaque texel lies within _OutlineThickness texels; the soft-mask variant
// also multiplies alpha by _MaskTex sampled at the pixel's place on screen.
#include "engine/render/shader.h"

namespace Marrowfen::Utilities::detail {

class OutlineShader final : public Engine::Shader {
 public:
  OutlineShader(const char* name, bool softMask);
  void Shade(const Engine::ShaderBindings& b, const Engine::ShadeSpan& s) const override;
  bool ShadesConcurrently() const override { return true; }  // no state of its own
  // The soft mask is sampled where the pixel lies on screen.
  bool DependsOnTargetPosition() const override { return m_softMask; }

  // Property slots in declared order.
  enum Texture { kMainTex = 0, kMaskTex = 1 };
  enum ColorSlot { kColor = 0, kOutlineColor = 1 };
  enum Float { kThickness = 0 };
  enum Keyword { kOutlineOn = 0, kDesaturationOn = 1 };

 private:
  bool m_softMask;
};

}  // namespace Marrowfen::Utilities::detail
