/*
 * Clears, copies, scales and draws into pixel buffers held in memory. Most entry points settle the
 * target first, with the screen standing in for a null one, and give up if it cannot be created.
 * Whole-target clears and plain copies are then offered to the target's retained recorder, and
 * touch pixels only if it does not take them. Material blits and mesh draws meet in
 * DrawMeshWithMainTexture, which prepares bindings and matrices for the rasterizer, while command
 * buffers are replayed from a starting state built here. Code that writes pixels directly reports
 * the change with MarkChanged.
 */
#include "engine/render/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log_tag.h"
#include "engine/render/command_buffer.h"
#include "engine/render/detail/draw.h"
#include "engine/render/detail/fill.h"
#include "engine/render/detail/rasterizer.h"
#include "engine/render/detail/retained.h"
#include "engine/render/detail/retained_frame.h"
#include "engine/render/detail/sampling.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Graphics"};

namespace Engine {

RenderTexture& Graphics::ActiveTarget() {
  RenderTexture* active = RenderTexture::Active();
  return active ? *active : Screen::Image();
}

namespace {

// Bilinear resample weighted by alpha, so transparent texels do not bleed
// their (meaningless) colour into the edges of what is drawn.
// Only the destination pixels of `region` (inside it) are written.
void ResampleRows(const Color32* src, int sw, int sh, Color32* dst, int dw, int dh, const RectInt& region) {
  // Source pixels per destination pixel. Sampling goes from centre to centre: shrinking 4 to 2,
  // pixel 0 maps to 0.5 * 2 - 0.5 = 0.5, an equal mix of texels 0 and 1.
  float sx = float(sw) / float(dw), sy = float(sh) / float(dh);
  for (int y = region.y; y < region.yMax(); ++y) {
    float fy = (float(y) + 0.5f) * sy - 0.5f;
    // Floor, not truncation, because the first rows can map below zero when enlarging. From 2 rows
    // to 4, row 0 gives fy = -0.25, so y0 = -1 and wy = 0.75, and both taps clamp to row 0;
    // truncation would give a negative weight.
    int y0 = int(std::floor(fy));
    float wy = fy - float(y0);
    int ya = std::clamp(y0, 0, sh - 1), yb = std::clamp(y0 + 1, 0, sh - 1);
    const Color32 *ra = src + size_t(ya) * size_t(sw), *rb = src + size_t(yb) * size_t(sw);
    Color32* out = dst + size_t(y) * size_t(dw);
    for (int x = region.x; x < region.xMax(); ++x) {
      float fx = (float(x) + 0.5f) * sx - 0.5f;
      int x0 = int(std::floor(fx));
      float wx = fx - float(x0);
      int xa = std::clamp(x0, 0, sw - 1), xb = std::clamp(x0 + 1, 0, sw - 1);
      const Color32* p[4] = {&ra[xa], &ra[xb], &rb[xa], &rb[xb]};
      float w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
      float a = 0, r = 0, g = 0, b = 0;
      for (int i = 0; i < 4; ++i) {
        // Colour counts in proportion to coverage times alpha. An opaque red texel and a clear one
        // at half weight each give a = 127.5 and r = 127.5 * 255, so the result is full red at
        // alpha 128 and not a darkened red.
        float wa = w[i] * p[i]->a;
        a += wa;
        r += wa * p[i]->r;
        g += wa * p[i]->g;
        b += wa * p[i]->b;
      }
      // With all the weighted taps transparent there is no colour to recover, and the division
      // below would be by zero.
      if (a <= 0) {
        out[x] = Color32(0, 0, 0, 0);
        continue;
      }
      float inv = 1.0f / a;
      out[x] = Color32(uint8_t(std::min(255.0f, r * inv + 0.5f)), uint8_t(std::min(255.0f, g * inv + 0.5f)),
                       uint8_t(std::min(255.0f, b * inv + 0.5f)), uint8_t(std::min(255.0f, a + 0.5f)));
    }
  }
}

void ResampleInto(const Texture& src, Texture& dst, const RectInt& region) {
  ResampleRows(src.PixelData(), src.Width(), src.Height(), dst.PixelData(), dst.Width(), dst.Height(), region);
}

Mesh& FullTargetQuad() {
  // Built once, on the first blit that needs it, and shared by later ones, so callers must not
  // alter it. Each corner's texture coordinate equals its position, which maps the source over the
  // whole unit view.
  static Mesh* quad = [] {
    auto* m = new Mesh();  // process lifetime
    const Vector3 v[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const int t[6] = {0, 1, 2, 0, 2, 3};
    m->SetVertices(v);
    m->SetUVs(0, uv);
    m->SetTriangles(t);
    return m;
  }();
  return *quad;
}

// The quad of a blit spans the target in a unit view: x, y in [0, 1].
RenderView BlitView(RenderTexture& dst) {
  RenderView view;
  view.target = &dst;
  view.projection = Matrix4x4::Ortho(0, 1, 0, 1, -1, 1);
  return view;
}

}  // namespace

void Graphics::Blit(const Texture* source, RenderTexture* destination) {
  RenderTexture& dst = destination ? *destination : Screen::Image();
  MFN_WARN_FAIL_COND(!source || !source->HasPixels(), kLog, "Blit: no source texture");
  // The target is created before its size is read below. Blitting a texture onto itself leaves it
  // as it is.
  if (!dst.Create() || source == &dst) return;
  // A true result means the recorder has taken the copy, so nothing is written or marked here;
  // otherwise the pixels are copied at once.
  if (auto* recorder = detail::RetainedRecorder::For(dst); recorder && recorder->RecordCopy(*source)) return;
  if (source->Width() == dst.Width() && source->Height() == dst.Height()) {
    std::memcpy(dst.PixelData(), source->PixelData(), size_t(dst.Width()) * dst.Height() * sizeof(Color32));
  } else {
    ResampleInto(*source, dst, RectInt(0, 0, dst.Width(), dst.Height()));
  }
  dst.MarkChanged();
}

void Graphics::Resample(const Color32* src, int sw, int sh, Color32* dst, int dw, int dh) {
  // Any size of zero or less leaves `dst` untouched, which also keeps the scale division valid.
  // The buffers must not overlap, since source rows are still read after earlier output is
  // written.
  if (sw > 0 && sh > 0 && dw > 0 && dh > 0) ResampleRows(src, sw, sh, dst, dw, dh, RectInt(0, 0, dw, dh));
}

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int pass) {
  if (!material) {
    Blit(source, destination);
    return;
  }
  RenderTexture& dst = destination ? *destination : Screen::Image();
  if (!dst.Create()) return;
  // The quad spans the target in a unit view: x, y in [0, 1].
  (void)pass;
  // A null `source` is accepted here, unlike in the plain copy: the draw then keeps the material's
  // own main texture.
  detail::DrawMeshWithMainTexture(FullTargetQuad(), Matrix4x4::identity(), *material, BlitView(dst), 0, source);
}

void Graphics::ClearRenderTarget(bool, bool clearColor, const Color& color) {
  // A depth-only clear ends here, before the target is even created.
  if (!clearColor) return;
  RenderTexture& t = ActiveTarget();
  if (!t.Create()) return;
  if (auto* recorder = detail::RetainedRecorder::For(t)) {
    recorder->RecordFill(Color32(color));
    return;
  }
  detail::FillPixels(t.PixelData(), size_t(t.Width()) * t.Height(), Color32(color));
  t.MarkChanged();
}

void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, const RenderView& view,
                        int subMesh, int pass) {
  (void)pass;  // built-in shaders have one pass
  detail::DrawMeshWithMainTexture(mesh, matrix, material, view, subMesh, nullptr);
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer) {
  RenderTexture& target = ActiveTarget();
  // The buffer starts in pixel coordinates of the active target, with no camera and no scissor.
  RenderView pixels = RenderView::PixelSpace(&target);
  detail::ExecuteAll(buffer.Commands(), detail::StateFor(&target, pixels.view, pixels.projection, nullptr));
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer, const RenderView& view) {
  if (!view.target) return;
  detail::ExecuteAll(buffer.Commands(), detail::StateFor(view.target, view.view, view.projection, view.camera,
                                                         view.scissored ? &view.scissor : nullptr));
}

namespace detail {

void BlitClipped(const Texture* source, RenderTexture& destination, Material* material, const RectInt& clip) {
  MFN_WARN_FAIL_COND(!source || !source->HasPixels(), kLog, "Blit: no source texture");
  if (!destination.Create() || source == &destination) return;
  // Cutting the clip to the target keeps the row copies and the resampling inside its memory. A
  // clip wholly outside changes nothing and marks nothing.
  const RectInt region = Intersect(clip, RectInt(0, 0, destination.Width(), destination.Height()));
  if (Empty(region)) return;
  if (material) {
    RenderView view = BlitView(destination);
    view.scissored = true;
    view.scissor = region;
    DrawMeshWithMainTexture(FullTargetQuad(), Matrix4x4::identity(), *material, view, 0, source);
    return;
  }
  if (source->Width() == destination.Width() && source->Height() == destination.Height()) {
    // Copied row by row because the region may be narrower than the image: x = 10 and width = 20
    // copies pixels 10 to 29 of each row.
    for (int y = region.y; y < region.yMax(); ++y)
      std::memcpy(destination.Row(y) + region.x, source->Row(y) + region.x, size_t(region.width) * sizeof(Color32));
  } else {
    ResampleInto(*source, destination, region);
  }
  destination.MarkChanged(region);
}

// The bindings are a local copy, so putting `mainTexture` in place of the material's texture
// affects this draw alone and the material is never written. A null `mainTexture` leaves the
// bindings as the shader made them.
void DrawMeshWithMainTexture(const Mesh& mesh, const Matrix4x4& matrix, const Material& material,
                             const RenderView& view, int subMesh, const Texture* mainTexture) {
  Shader* shader = material.GetShader();
  if (!shader || !view.target || !view.target->Create()) return;
  ShaderBindings bindings;
  shader->Bind(material, bindings);
  if (mainTexture) {
    int index = shader->PropertyIndex("_MainTex");
    if (index >= 0) {
      // Texture properties take binding slots in declared order.
      int slot = 0;
      // Only textures use up slots, so the property index is not the slot: for a colour, a texture
      // and then "_MainTex", the index is 2 but the slot is 1.
      for (int i = 0; i < index; ++i) slot += shader->Properties()[size_t(i)].type == ShaderPropertyType::Texture;
      if (slot < ShaderBindings::kMax && mainTexture->HasPixels()) {
        BoundTexture bound = BindTexture(*mainTexture);
        // The replacement keeps the scale and offset the material set for this slot.
        bound.scale = bindings.textures[slot].scale;
        bound.offset = bindings.textures[slot].offset;
        bindings.textures[slot] = bound;
      }
    }
  }
  // Applied right to left: object to world, world to view, view to clip.
  Matrix4x4 objectToClip = view.projection * view.view * matrix;
  Scissor scissor{view.scissor.x, view.scissor.y, view.scissor.xMax(), view.scissor.yMax()};
  DrawMesh(mesh, subMesh, objectToClip, *view.target, *shader, bindings, view.scissored ? &scissor : nullptr);
}

}  // namespace detail

}  // namespace Engine
