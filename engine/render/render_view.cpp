#include "engine/render/render_view.h"

#include "engine/render/render_texture.h"

namespace Engine {

RenderView RenderView::PixelSpace(RenderTexture* target) {
  RenderView v;
  v.target = target;
  float w = target ? float(target->Width()) : 1, h = target ? float(target->Height()) : 1;
  // Camera space looks along -z; world z in [-1000, 1000] stays visible.
  v.view = Matrix4x4::Scale({1, 1, -1});
  v.projection = Matrix4x4::Ortho(0, w, 0, h, -1000, 1000);
  return v;
}

}  // namespace Engine
