#include "engine/ui/canvas_renderer.h"

#include <cstring>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/builtin_resources.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// What one graphic draws with: its mesh, and the default UI material's copy
// when the graphic has no material of its own. The mesh is rebuilt only when
// the graphic populates other vertices than last time, so a graphic that
// stays the same keeps its mesh and its version (and the screen's recorder
// finds its draw as it was).
struct CanvasRenderer::Batch {
  Mesh mesh;
  std::unique_ptr<Material> material;
  UiMesh ui, built;  // populated this time, and what the mesh was built from
  bool everBuilt = false;
  std::vector<Vector3> positions;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<int> triangles;
  int lastFrame = 0;
};

namespace {

// Bit for bit, so any change of a position, uv or colour rebuilds the mesh.
bool SameVertices(const UiMesh& a, const UiMesh& b) {
  static_assert(sizeof(UiVertex) == sizeof(Vector3) + sizeof(Vector2) + sizeof(Color32), "no padding to compare");
  return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
         (a.vertices.empty() ||
          std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(UiVertex)) == 0);
}

}  // namespace

CanvasRenderer::CanvasRenderer() = default;
CanvasRenderer::~CanvasRenderer() = default;

Canvas* CanvasRenderer::GetCanvas() const { return GetComponent<Canvas>(); }

void CanvasRenderer::OnEnable() {
  Renderer::OnEnable();
  RegisterOverlay();
}

// Overlays draw in ascending order after every camera: registered with the canvas's sorting order.
void CanvasRenderer::RegisterOverlay() {
  // Dropping the old entry first keeps a single registration per renderer; an id of 0 means there
  // is none.
  if (m_overlayId) RenderSystem::RemoveScreenOverlay(m_overlayId);
  Canvas* c = GetCanvas();
  m_overlayOrder = c ? c->SortingOrder() : 0;
  Ref<CanvasRenderer> self(this);
  m_overlayId = RenderSystem::AddScreenOverlay(m_overlayOrder, [self](const RenderView& view) {
    CanvasRenderer* r = self.Get();
    Canvas* canvas = r ? r->GetCanvas() : nullptr;
    // The mode is tested at draw time because the overlay is registered whatever the mode is. A
    // camera or world canvas just returns here, and a later switch of mode needs no new
    // registration.
    if (!canvas || !canvas->IsActiveAndEnabled() || canvas->GetRenderMode() != Canvas::RenderMode::ScreenSpaceOverlay)
      return;
    r->DrawGraphics(view);
  });
}

void CanvasRenderer::OnDisable() {
  RenderSystem::RemoveScreenOverlay(m_overlayId);
  // Zero tells RegisterOverlay on the next enable that there is no old entry to remove.
  m_overlayId = 0;
  Renderer::OnDisable();
}

void CanvasRenderer::LateUpdate() {
  // Cameras sort this renderer by the canvas's sorting keys.
  if (Canvas* c = GetCanvas()) {
    SetSortingLayer(c->SortingLayer());
    SetSortingOrder(c->SortingOrder());
    // The order is handed over at registration, so a changed one takes effect only by registering
    // again.
    if (c->SortingOrder() != m_overlayOrder) RegisterOverlay();
  }
}

bool CanvasRenderer::IsVisibleTo(const Camera& camera) const {
  Canvas* c = GetCanvas();
  if (!c || !c->IsActiveAndEnabled() || !Renderer::IsVisibleTo(camera)) return false;
  switch (c->GetRenderMode()) {
    case Canvas::RenderMode::ScreenSpaceOverlay: return false;
    case Canvas::RenderMode::ScreenSpaceCamera: return c->WorldCamera() == &camera;
    case Canvas::RenderMode::WorldSpace: return true;
  }
  return false;
}

Bounds CanvasRenderer::GetBounds() const {
  // Without a RectTransform the bounds stay at the transform's position; otherwise they grow to
  // hold the rect's corners.
  Bounds b(GetTransform()->Position(), {});
  if (auto* rt = GetComponent<RectTransform>())
    for (Vector3 c : rt->GetWorldCorners()) b.Encapsulate(c);
  return b;
}

void CanvasRenderer::Draw(const RenderView& view) { DrawGraphics(view); }

void CanvasRenderer::DrawGraphics(const RenderView& view) {
  Canvas* canvas = GetCanvas();
  if (!canvas) return;
  canvas->UpdateLayout();
  Material* fallback = BuiltinResources::GetMaterial("Default-UI");
  static int s_drawCounter = 0;
  int stamp = ++s_drawCounter;
  for (Graphic* g : canvas->GraphicsInOrder()) {
    auto& slot = m_batches[g->InstanceId()];
    if (!slot) slot = std::make_unique<Batch>();
    Batch& b = *slot;
    b.lastFrame = stamp;
    g->PopulateMesh(b.ui);
    if (b.ui.indices.empty()) continue;
    if (!b.everBuilt || !SameVertices(b.ui, b.built)) {
      b.positions.clear();
      b.uvs.clear();
      b.colors.clear();
      for (const UiVertex& v : b.ui.vertices) {
        b.positions.push_back(v.position);
        b.uvs.push_back(v.uv);
        b.colors.push_back(Color(v.color));
      }
      b.triangles.assign(b.ui.indices.begin(), b.ui.indices.end());
      b.mesh.Clear();
      b.mesh.SetVertices(b.positions);
      b.mesh.SetUVs(0, b.uvs);
      b.mesh.SetColors(b.colors);
      b.mesh.SetTriangles(b.triangles);
      std::swap(b.built, b.ui);
      b.everBuilt = true;
    }
    Material* m = g->GetMaterial();
    if (!m) {
      if (!fallback) continue;
      if (!b.material) b.material = Material::Copy(*fallback);
      m = b.material.get();
    }
    Texture2D* tex = g->MainTexture();
    m->SetMainTexture(tex ? static_cast<Texture*>(tex) : BuiltinResources::GetTexture("white"));
    Graphics::DrawMesh(b.mesh, g->GetTransform()->LocalToWorldMatrix(), *m, view);
  }
  // Forget graphics that were not drawn (destroyed or hidden) so the cache stays small.
  std::erase_if(m_batches, [stamp](auto& kv) { return kv.second->lastFrame != stamp; });
}

}  // namespace Engine
