#include "painting/brush/material/painting_filter_render_swatch.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "painting/brush/material/brush_shaders.h"
#include "painting/brush/material/painting_mesh_pool.h"
#include "painting/brush/painting_brush.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters {

namespace {

// Canvas coordinates (0..1 across it) to world units, as stamps' UV set 1 maps them.
Engine::Rect OnCanvas(const Engine::Rect& uv, const IPaintingCanvas& canvas) {
  const Engine::Vector2 size{float(canvas.renderWidth()), float(canvas.renderHeight())};
  const Engine::Vector2 origin = canvas.position() - size * 0.5f;
  return Engine::Rect(origin.x + uv.x * size.x, origin.y + uv.y * size.y, uv.width * size.x, uv.height * size.y);
}

// `uv` (canvas coordinates) cut to the canvas.
Engine::Rect WithinCanvas(const Engine::Rect& uv) {
  const float x0 = std::max(uv.x, 0.0f), y0 = std::max(uv.y, 0.0f);
  const float x1 = std::min(uv.xMax(), 1.0f), y1 = std::min(uv.yMax(), 1.0f);
  return Engine::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Wider or taller than half the canvas.
bool IsBig(const PaintingPoint& p, const IPaintingCanvas& canvas) {
  return std::fabs(p.Size.x * p.Scale) * 2 > float(canvas.renderWidth()) ||
         std::fabs(p.Size.y * p.Scale) * 2 > float(canvas.renderHeight());
}

// The radius, in texels from the texture's centre, within which every texel
// is opaque white: bilinear samples there are exactly opaque white. The last
// answer is kept (brush passes run on the main thread).
float OpaqueWhiteRadius(const Engine::Texture& t) {
  static const Engine::Texture* lastTexture = nullptr;
  static uint64_t lastVersion = 0;
  static float lastRadius = 0;
  if (&t == lastTexture && t.ContentVersion() == lastVersion) return lastRadius;
  const float cx = t.Width() * 0.5f, cy = t.Height() * 0.5f;
  float radius = std::min(cx, cy);
  const Engine::Color32* px = t.PixelData();
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) {
      const Engine::Color32 c = px[size_t(y) * size_t(t.Width()) + size_t(x)];
      if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) continue;
      const float dx = std::max({x - cx, 0.0f, cx - (x + 1)}), dy = std::max({y - cy, 0.0f, cy - (y + 1)});
      radius = std::min(radius, std::hypot(dx, dy));
    }
  lastTexture = &t, lastVersion = t.ContentVersion(), lastRadius = radius;
  return radius;
}

// Whether every point of `box` (world units) lies on opaque white texels of
// an unrotated stamp of `size` at `at` drawn with `material`'s main texture.
bool CoversWithOpaqueCore(const Engine::Material& material, Engine::Vector2 at, Engine::Vector2 size,
                          const Engine::Rect& box) {
  const Engine::Texture* dab = material.MainTexture();
  if (!dab || !dab->HasPixels() || dab->GetWrapMode() != Engine::TextureWrapMode::Clamp) return false;
  if (material.GetTextureScale("_MainTex") != Engine::Vector2(1, 1) ||
      material.GetTextureOffset("_MainTex") != Engine::Vector2(0, 0))
    return false;
  constexpr float kOpen = 1e5f;  // a side left open past a page edge is never covered
  if (box.x < -kOpen || box.y < -kOpen || box.xMax() > kOpen || box.yMax() > kOpen) return false;
  if (size.x <= 0 || size.y <= 0) return false;
  // The farthest corner, in texels from the texture's centre, plus two texels
  // for the bilinear footprint and the fixed-point walk.
  const float dx = std::max(std::fabs(box.x - at.x), std::fabs(box.xMax() - at.x)) / size.x * dab->Width();
  const float dy = std::max(std::fabs(box.y - at.y), std::fabs(box.yMax() - at.y)) / size.y * dab->Height();
  return std::hypot(dx, dy) + 2 < OpaqueWhiteRadius(*dab);
}

// A fill's preview once its disc's opaque core covers the region's box:
// growing further changes no pixel, so it keeps the scale it had then and
// its draw stays the same (the retained screen then redraws nothing).
struct SettledPreview {
  const Engine::Material* material = nullptr;
  Engine::Vector2 at;
  Engine::Rect box;
  float scale = 0;
};

// The scale to draw preview point `p` at: its own, or the scale at which its
// disc first covered the same box.
float SettledScale(PaintingBrushContext& context, const PaintingPoint& p, Engine::Vector2 at, const Engine::Rect& box) {
  static SettledPreview settled;  // brush passes run on the main thread
  const Engine::Material* material = p.Material.Get();
  if (p.Rotation != 0) return p.Scale;
  if (settled.material == material && settled.at == at && settled.box == box && p.Scale >= settled.scale)
    return settled.scale;
  Engine::Vector2 minSize;
  if (auto* brush = context.Brush()) minSize = brush->MinSize;
  const Engine::Vector2 size{std::max(minSize.x, p.Size.x * p.Scale), std::max(minSize.y, p.Size.y * p.Scale)};
  if (CoversWithOpaqueCore(*material, at, size, box)) settled = {material, at, box, p.Scale};
  return p.Scale;
}

}  // namespace

void PaintingFilterRenderSwatchWithCB::ErasePreviewsOf(const PaintingBrushContext& line,
                                                       Engine::CommandBuffer& screen) {
  if (m_previewFrame != Engine::Time::FrameCount()) {
    m_previewFrame = Engine::Time::FrameCount();
    m_previews.clear();
  }
  auto it = std::find_if(m_previews.begin(), m_previews.end(), [&](const LinePreviews& p) { return p.line == &line; });
  if (it == m_previews.end()) return;
  const std::vector<const Engine::Mesh*> meshes = std::move(it->meshes);
  m_previews.erase(it);
  if (meshes.empty()) return;
  screen.EraseIf([&](const Engine::RenderCommand& c) {
    return c.type == Engine::RenderCommandType::DrawMesh &&
           std::find(meshes.begin(), meshes.end(), c.mesh.Get()) != meshes.end();
  });
}

bool PaintingFilterRenderSwatchWithCB::FilterBody(PaintingBrushContext& context) {
  IPaintingCanvas* canvas = context.Canvas();
  Engine::CommandBuffer* screen = canvas->screenCommandBuffer();
  Engine::CommandBuffer* target = canvas->commandBuffer();
  const Engine::Vector2 firstUv = context.FirstPointUVPosition;
  Utils::PaintingMeshPool* pool = Utils::PaintingMeshPool::Instance();
  if (context.Points().Count() == 0) return true;
  if (screen) ErasePreviewsOf(context, *screen);
  LinePreviews* drawn = nullptr;
  if (screen && !context.IsLastPointInLine) drawn = &m_previews.emplace_back(LinePreviews{&context, {}});

  // Stamps sit brushOffset in front of the canvas's plane. The canvas
  // interface is two-dimensional; a canvas that is a scene component (the
  // canvas controller) has its depth on its transform.
  float z = canvas->brushOffset();
  if (auto* component = dynamic_cast<Engine::Component*>(canvas)) z += component->GetTransform()->Position().z;
  for (PointNode* n = context.Points().Last(); n; n = n->Previous()) {
    PaintingPoint& p = n->Value();
    if (p.IsBasePoint) continue;
    const bool ready = p.Status == PaintingPointStatus::ReadyToApply;
    const bool preview = p.Status == PaintingPointStatus::Temporary && drawn;
    if (!ready && !preview) continue;
    // A point without a material is a brush authoring fault: nothing is drawn,
    // but a ready point is still marked stamped so the line moves on.
    Engine::Material* material = p.Material.Get();
    if (material) {
      const Engine::Vector2 at = p.Position + p.Offset;
      const Engine::Matrix4x4 matrix =
          Engine::Matrix4x4::TRS({at.x, at.y, z}, Engine::Quaternion::Euler(0, 0, p.Rotation), {1, 1, 1});
      Engine::CommandBuffer* buffer = ready ? target : screen;
      // A big region stamp (a fill) is bounded to where it can paint: over
      // the screen, the screen redraws only there while the fill's disc
      // grows past its region; into the canvas, only that part of the
      // canvas changes (and is shown again). Small stamps are bound enough
      // by their own size. A preview shows only what its stamp will paint:
      // nothing past the canvas's edges.
      std::optional<Engine::Rect> bounds;
      if (buffer && IsBig(p, *canvas)) bounds = RegionStampCanvasBounds(*material);
      if (preview) bounds = WithinCanvas(bounds.value_or(Engine::Rect(0, 0, 1, 1)));
      const float scale = p.Scale;
      if (bounds && preview) p.Scale = SettledScale(context, p, at, OnCanvas(*bounds, *canvas));
      Engine::Mesh* mesh = pool->GetMesh(context, p, firstUv);
      p.Scale = scale;
      if (bounds)
        buffer->DrawMeshClipped(mesh, matrix, material, OnCanvas(*bounds, *canvas));
      else if (buffer)
        buffer->DrawMesh(mesh, matrix, material, 0, -1);
      if (buffer && preview) drawn->meshes.push_back(mesh);
    }
    if (ready) p.Status = PaintingPointStatus::CopiedToCanvas;
  }
  return true;
}

}  // namespace FernHall::Games::Painting::Tools::Filters
