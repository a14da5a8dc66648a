#include "painting/brush/material/painting_filter_render_swatch.h"

#include <cmath>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "painting/brush/material/brush_shaders.h"
#include "painting/brush/material/painting_mesh_pool.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters {

namespace {

// Canvas coordinates (0..1 across it) to world units, as stamps' UV set 1 maps them.
Engine::Rect OnCanvas(const Engine::Rect& uv, const IPaintingCanvas& canvas) {
  const Engine::Vector2 size{float(canvas.renderWidth()), float(canvas.renderHeight())};
  const Engine::Vector2 origin = canvas.position() - size * 0.5f;
  return Engine::Rect(origin.x + uv.x * size.x, origin.y + uv.y * size.y, uv.width * size.x, uv.height * size.y);
}

// Wider or taller than half the canvas.
bool IsBig(const PaintingPoint& p, const IPaintingCanvas& canvas) {
  return std::fabs(p.Size.x * p.Scale) * 2 > float(canvas.renderWidth()) ||
         std::fabs(p.Size.y * p.Scale) * 2 > float(canvas.renderHeight());
}

}  // namespace

bool PaintingFilterRenderSwatchWithCB::FilterBody(PaintingBrushContext& context) {
  IPaintingCanvas* canvas = context.Canvas();
  Engine::CommandBuffer* screen = canvas->screenCommandBuffer();
  Engine::CommandBuffer* target = canvas->commandBuffer();
  const Engine::Vector2 firstUv = context.FirstPointUVPosition;
  Utils::PaintingMeshPool* pool = Utils::PaintingMeshPool::Instance();
  if (context.Points().Count() == 0) return true;

  // Stamps sit brushOffset in front of the canvas's plane. The canvas
  // interface is two-dimensional; a canvas that is a scene component (the
  // canvas controller) has its depth on its transform.
  float z = canvas->brushOffset();
  if (auto* component = dynamic_cast<Engine::Component*>(canvas)) z += component->GetTransform()->Position().z;
  for (PointNode* n = context.Points().Last(); n; n = n->Previous()) {
    PaintingPoint& p = n->Value();
    if (p.IsBasePoint) continue;
    const bool ready = p.Status == PaintingPointStatus::ReadyToApply;
    const bool preview = p.Status == PaintingPointStatus::Temporary && screen;
    if (!ready && !preview) continue;
    // A point without a material is a brush authoring fault: nothing is drawn,
    // but a ready point is still marked stamped so the line moves on.
    Engine::Material* material = p.Material.Get();
    if (material) {
      const Engine::Vector2 at = p.Position + p.Offset;
      const Engine::Matrix4x4 matrix = Engine::Matrix4x4::TRS(
          {at.x, at.y, z}, Engine::Quaternion::Euler(0, 0, p.Rotation), {1, 1, 1});
      Engine::Mesh* mesh = pool->GetMesh(context, p, firstUv);
      Engine::CommandBuffer* buffer = ready ? target : screen;
      // A big region stamp (a fill) is bounded to where it can paint: over
      // the screen, the screen redraws only there while the fill's disc
      // grows past its region; into the canvas, only that part of the
      // canvas changes (and is shown again). Small stamps are bound enough
      // by their own size.
      std::optional<Engine::Rect> bounds;
      if (buffer && IsBig(p, *canvas)) bounds = RegionStampCanvasBounds(*material);
      if (bounds)
        buffer->DrawMeshClipped(mesh, matrix, material, OnCanvas(*bounds, *canvas));
      else if (buffer)
        buffer->DrawMesh(mesh, matrix, material, 0, -1);
    }
    if (ready) p.Status = PaintingPointStatus::CopiedToCanvas;
  }
  return true;
}

}  // namespace FernHall::Games::Painting::Tools::Filters
