/*
 * Keeps the registry of enabled renderers and builds each camera's draw list from it. Enabling
 * adds a renderer, disabling or destroying removes it, and SortedFor filters the live ones and
 * orders them by a composite key. Materials resolve to the renderer's own copy when it has one,
 * otherwise to the shared one.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_group.h"

namespace Engine {

namespace {
LiveList<Renderer>& Registered() {
  static LiveList<Renderer> renderers("Engine.Renderers");
  return renderers;
}
int64_t s_nextRegistration = 1;
}  // namespace

Renderer::~Renderer() { Registered().Remove(this); }

void Renderer::OnEnable() {
  RenderSystem::Install();
  if (!Registered().Contains(this)) {
    // Each new registration takes a higher number, so a renderer that is disabled and enabled
    // again draws after its equals.
    m_registration = s_nextRegistration++;
    Registered().Add(this);
  }
}

void Renderer::OnDisable() { Registered().Remove(this); }

Material* Renderer::SharedMaterial() const { return m_ownMaterial ? m_ownMaterial.get() : m_sharedMaterial.Get(); }

void Renderer::SetSharedMaterial(Material* material) {
  // Destroys the own copy, so pointers from an earlier GetMaterial become invalid.
  m_ownMaterial.reset();
  m_sharedMaterial = material;
}

Material* Renderer::GetMaterial() {
  // With no shared material this returns null, and a later call tries again.
  if (!m_ownMaterial)
    if (Material* shared = m_sharedMaterial.Get()) m_ownMaterial = Material::Copy(*shared);
  return m_ownMaterial.get();
}

bool Renderer::IsVisibleTo(const Camera& camera) const {
  int layer = GetGameObject() ? GetGameObject()->Layer() : 0;
  // The range test comes before the shift, which is undefined for negative or too large counts.
  // Layer 5 tests mask bit 32.
  return layer >= 0 && layer < 32 && (camera.CullingMask() & (1 << layer)) != 0;
}

Bounds Renderer::GetBounds() const {
  Transform* t = GetTransform();
  return Bounds(t ? t->Position() : Vector3{}, {});
}

std::vector<Renderer*> Renderer::All() { return Registered().Items(); }

std::vector<Renderer*> Renderer::SortedFor(const Camera& camera) {
  struct Keyed {
    Renderer* r;
    // The first four fields place a renderer or its whole group in the scene; the last four order
    // members within a group.
    std::tuple<int, int, float, int64_t, int, int, float, int64_t> key;
  };
  Matrix4x4 view = camera.WorldToCameraMatrix();
  std::vector<Keyed> keyed;
  std::vector<Renderer*> live = Registered().Items();
  keyed.reserve(live.size());
  for (Renderer* r : live) {
    if (!r->IsActiveAndEnabled() || !r->IsVisibleTo(camera)) continue;
    // Camera space looks along -z: a larger z there is nearer; far first.
    float depth = view.MultiplyPoint3x4(r->GetBounds().center).z;
    const SortingGroup* group = r->GetGameObject()->GetComponentInParent<SortingGroup>();
    if (group && group->Enabled()) {
      float groupDepth = view.MultiplyPoint3x4(group->GetTransform()->Position()).z;
      // The instance id keeps two groups with equal layer, order and depth from interleaving their
      // members.
      keyed.push_back({r, {group->SortingLayer(), group->SortingOrder(), groupDepth, group->InstanceId(),
                           r->m_sortingLayer, r->m_sortingOrder, depth, r->m_registration}});
    } else {
      keyed.push_back({r, {r->m_sortingLayer, r->m_sortingOrder, depth, 0, 0, 0, depth, r->m_registration}});
    }
  }
  // Ascending depth draws z -10 before z -2. The registration number settles ties, since std::sort
  // is not stable.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  std::vector<Renderer*> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(k.r);
  return out;
}

}  // namespace Engine
