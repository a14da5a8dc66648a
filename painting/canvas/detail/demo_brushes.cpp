/*
 * Supplies two drawing nodes and the JSON texts of the two brushes that use them. The stamp node
 * walks the context's points, which the filters ahead of it have prepared, and draws one quad per
 * point; the fill node ignores the points and draws a single quad from the line's settings. Both
 * take quads from a per-frame pool and a material per canvas, and record their draws in the
 * canvas's command buffer. The nodes must be registered before a text is loaded, because the text
 * refers to them by type name.
 */
#include "painting/canvas/detail/demo_brushes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "painting/brush/graph/node_registry.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/painting_brush_context.h"
#include "painting/canvas/painting_mesh_util.h"

namespace FernHall::Games::Painting::detail {

namespace {

using Tools::PaintingBrushContext;
using Tools::PaintingPoint;
using Tools::PaintingPointStatus;
using Utils::PaintingMeshUtil;

// Quads handed out during one frame stay untouched until the next frame, by
// when the buffers that draw them have run.
class FrameMeshes {
 public:
  // The first call in a new frame rewinds the pool, so quads are reused in order and the pool
  // grows only to the largest number needed in one frame. A returned pointer is good for the
  // current frame only: later the same quad is resized for another draw.
  Engine::Mesh* Get(float w, float h) {
    const int frame = Engine::Time::FrameCount();
    if (frame != m_frame) {
      m_frame = frame;
      m_used = 0;
    }
    if (m_used == m_meshes.size()) m_meshes.push_back(PaintingMeshUtil::CreatePlaneMesh(w, h));
    Engine::Mesh* mesh = m_meshes[m_used++].get();
    PaintingMeshUtil::ChangeMeshSize(mesh, w, h);
    return mesh;
  }

 private:
  // Held by pointer, so the quads already handed out stay where they are when the vector grows.
  std::vector<std::unique_ptr<Engine::Mesh>> m_meshes;
  size_t m_used = 0;
  int m_frame = -1;
};

// A soft round dab, opaque in the middle.
Engine::Texture2D* DabTexture() {
  // Built on the first call and then shared by every stamp.
  static std::unique_ptr<Engine::Texture2D> texture = [] {
    constexpr int n = 64;
    auto t = std::make_unique<Engine::Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Distance of the pixel's centre from the middle in units of the radius: 0 in the middle,
        // 1 on the inscribed circle, above 1 in the corners.
        const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
        // Full alpha up to d = 0.75, then a straight fall to 0 at d = 1; d = 0.9 gives 0.4. Of the
        // 32-pixel radius, the outer 8 form the soft rim.
        const float a = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
        t->SetPixel(x, y, {1, 1, 1, a});
      }
    // Keeps filtering at one edge from mixing in texels of the opposite edge.
    t->SetWrapMode(Engine::TextureWrapMode::Clamp);
    t->Apply();
    return t;
  }();
  return texture.get();
}

// Materials per canvas: each binds that canvas's mask or region picture.
class CanvasMaterials {
 public:
  explicit CanvasMaterials(const char* shader) : m_shader(shader) {}
  // The material is made on the first request for a canvas and kept as long as this object lives.
  // Callers set its textures again before drawing with it.
  Engine::Material* For(const Tools::IPaintingCanvas* canvas) {
    auto& slot = m_materials[canvas];
    if (!slot) slot = std::make_unique<Engine::Material>(Engine::Shader::Find(m_shader));
    return slot.get();
  }

 private:
  const char* m_shader;
  std::map<const Tools::IPaintingCanvas*, std::unique_ptr<Engine::Material>> m_materials;
};

// Stamps sit brushOffset in front of the stamp view, well inside its clip range.
Engine::Matrix4x4 StampMatrix(const PaintingBrushContext& context, Engine::Vector2 at, float rotation) {
  // The scale stays at 1 because the quad's vertices already carry the stamp's size.
  return Engine::Matrix4x4::TRS({at.x, at.y, context.Canvas()->brushOffset()}, Engine::Quaternion::Euler(0, 0, rotation),
                                {1, 1, 1});
}

// Draws every drawable point of the line, newest first: ready points into the
// canvas, temporary points onto the screen for this frame. Stamps are confined
// to the page's silhouette through the mask.
class DemoStampFilter : public Tools::Filters::PaintingFilterWithNextNode {
 public:
  static void Describe(Tools::NodeSchema<DemoStampFilter>&) {}

 protected:
  // Without a canvas command buffer it returns before touching any point, so ready points keep
  // their status.
  bool FilterBody(PaintingBrushContext& context) override {
    auto* canvas = context.Canvas();
    Engine::CommandBuffer* target = canvas->commandBuffer();
    Engine::CommandBuffer* screen = canvas->screenCommandBuffer();
    if (!target) return true;
    Engine::Material* material = m_materials.For(canvas);
    material->SetMainTexture(DabTexture());
    // The page mask goes into the same texture slot that the fill node uses for its region
    // picture.
    material->SetTexture("_RegionTex", canvas->maskTexture());
    const Engine::Vector2 minSize = context.Brush() ? context.Brush()->MinSize : Engine::Vector2{1, 1};
    for (auto* node = context.Points().Last(); node; node = node->Previous()) {
      PaintingPoint& p = node->Value();
      if (p.IsBasePoint) continue;
      const bool ready = p.Status == PaintingPointStatus::ReadyToApply;
      // This also passes over points already marked CopiedToCanvas, so a later pass does not stamp
      // them twice. Temporary points need a screen buffer and are skipped when there is none.
      if (!ready && !(p.Status == PaintingPointStatus::Temporary && screen)) continue;
      // The minimum applies after scaling and to each axis by itself: 28 at scale 0.02 is 0.56 and
      // is raised to 1.
      const float w = std::max(minSize.x, p.Size.x * p.Scale), h = std::max(minSize.y, p.Size.y * p.Scale);
      Engine::Mesh* mesh = m_meshes.Get(w, h);
      PaintingMeshUtil::ChangeMeshColor(mesh, p.PointColor.Color());
      // Takes the same position and rotation as the matrix below, so the canvas coordinates match
      // the place where the stamp lands.
      PaintingMeshUtil::UpdateMeshUV2(mesh, w, h, p.offsetPosition(), p.Rotation, float(canvas->renderWidth()),
                                      float(canvas->renderHeight()), canvas->position());
      PaintingMeshUtil::UpdateMeshUV3(mesh, context.FirstPointUVPosition);
      const Engine::Matrix4x4 m = StampMatrix(context, p.offsetPosition(), p.Rotation);
      if (ready) {
        target->DrawMesh(mesh, m, material);
        // Only points drawn into the canvas change status; a temporary point keeps its own and is
        // drawn again on the next pass that still finds it.
        p.Status = PaintingPointStatus::CopiedToCanvas;
      } else {
        screen->DrawMesh(mesh, m, material);
      }
    }
    return true;
  }

 private:
  FrameMeshes m_meshes;
  CanvasMaterials m_materials{"Brush/Stamp"};
};

// The bucket: nothing until the line's last pass, then one canvas-sized
// stamp of the line's colour that the region shader keeps to the area the
// line began in.
class DemoRegionFillFilter : public Tools::Filters::PaintingFilterWithNextNode {
 public:
  static void Describe(Tools::NodeSchema<DemoRegionFillFilter>&) {}

 protected:
  // The base points are returned to the pool on every pass, whether or not anything is drawn,
  // since the fill needs only the line's colour and its starting position.
  bool FilterBody(PaintingBrushContext& context) override {
    while (context.BasePoints().Last()) context.RemoveLastBaseNodePointAndReturnToPull();
    if (!context.IsLastPointInLine) return false;
    auto* canvas = context.Canvas();
    Engine::CommandBuffer* target = canvas->commandBuffer();
    // With no region picture there is nothing to confine the fill, so it draws nothing at all.
    if (!target || !canvas->regionTexture()) return false;
    Engine::Material* material = m_materials.For(canvas);
    material->SetTexture("_RegionTex", canvas->regionTexture());
    material->SetFloat("_OriginX", context.FirstPointUVPosition.x);
    material->SetFloat("_OriginY", context.FirstPointUVPosition.y);
    // Quad and canvas are given the same size and centre with no rotation, so the stamp covers the
    // canvas exactly.
    const float w = canvas->canvasWidth(), h = canvas->canvasHeight();
    Engine::Mesh* mesh = m_meshes.Get(w, h);
    PaintingMeshUtil::ChangeMeshColor(mesh, context.LineConfig().pointColor.Color());
    PaintingMeshUtil::UpdateMeshUV2(mesh, w, h, canvas->position(), 0, w, h, canvas->position());
    PaintingMeshUtil::UpdateMeshUV3(mesh, context.FirstPointUVPosition);
    target->DrawMesh(mesh, StampMatrix(context, canvas->position(), 0), material);
    return true;
  }

 private:
  FrameMeshes m_meshes;
  CanvasMaterials m_materials{"Brush/StampRegion"};
};

// Both brush makers call this, and the lookups keep a repeated call from registering a node twice.
void RegisterDemoNodes() {
  auto& registry = Tools::PaintingNodeRegistry::Instance();
  if (!registry.Find("CanvasDemoStamp")) registry.Register<DemoStampFilter>("CanvasDemoStamp", "Demo/Stamp");
  if (!registry.Find("CanvasDemoRegionFill"))
    registry.Register<DemoRegionFillFilter>("CanvasDemoRegionFill", "Demo/RegionFill");
}

// The NextFilter ids set the running order, starting from StartFilter. The stamp node comes last
// because it reads the status, colour and scale that the nodes ahead of it set.
constexpr const char* kStampBrush = R"({
  "BaseSize": [28, 28], "MinSize": [1, 1], "StartFilter": "dedupe",
  "Filters": [
    {"Id": "dedupe", "Type": "PaintingFilterRemoveDuplicateLastInputPositions", "NextFilter": "status"},
    {"Id": "status", "Type": "PaintingFilterSetLastBasePointStatus", "PointStatus": "ReadyToApply",
     "PointState": 7, "NextFilter": "linear"},
    {"Id": "linear", "Type": "PaintingFilterLinearInterpolator",
     "Spacing": {"PropertyType": "Adjustable", "Value": 0}, "NextFilter": "color"},
    {"Id": "color", "Type": "PaintingFilterBindColorToLineConfig", "PointType": 3, "NextFilter": "scale"},
    {"Id": "scale", "Type": "PaintingFilterBindScaleToLineConfig", "PointType": 3, "NextFilter": "stamp"},
    {"Id": "stamp", "Type": "CanvasDemoStamp"}
  ]})";

// The sizes here do not affect the fill, which takes its width and height from the canvas.
constexpr const char* kBucketBrush = R"({
  "BaseSize": [1, 1], "MinSize": [1, 1], "StartFilter": "fill",
  "Filters": [{"Id": "fill", "Type": "CanvasDemoRegionFill"}]})";

}  // namespace

std::shared_ptr<Tools::PaintingBrush> MakeDemoStampBrush() {
  RegisterDemoNodes();
  return Tools::PaintingBrushLoader::LoadText(kStampBrush, "canvas demo stamp brush");
}

std::shared_ptr<Tools::PaintingBrush> MakeDemoBucketBrush() {
  RegisterDemoNodes();
  return Tools::PaintingBrushLoader::LoadText(kBucketBrush, "canvas demo bucket brush");
}

}  // namespace FernHall::Games::Painting::detail
