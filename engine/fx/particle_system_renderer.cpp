/*
 * Draws the particles of the ParticleSystem on the same object as one mesh, in a single call. Draw
 * looks the system up, has BuildMesh refill the vertex arrays and the mesh from its particles,
 * then picks a material and lends it the sprite's texture for the call. GetBounds works from the
 * particle list itself, so it needs no earlier Draw.
 */
#include "engine/fx/particle_system_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/fx/particle_system.h"
#include "engine/math/mathf.h"
#include "engine/render/builtin_resources.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"

namespace Engine {

ParticleSystemRenderer::ParticleSystemRenderer() = default;
ParticleSystemRenderer::~ParticleSystemRenderer() = default;

void ParticleSystemRenderer::BuildMesh(const ParticleSystem& ps) {
  m_vertices.clear();
  m_uvs.clear();
  m_colors.clear();
  m_triangles.clear();
  Vector2 uv0{0, 0}, uv1{1, 1};
  float aspect = 1;  // width / height of the picture, kept on every particle
  // Without a sprite, or with one of zero height, the picture counts as square. A 64 by 32 sprite
  // gives an aspect of 2, so a particle of size 1 is drawn 2 wide and 1 high.
  if (Sprite* s = m_sprite.Get()) {
    uv0 = s->UVMin();
    uv1 = s->UVMax();
    if (s->GetRect().height > 0) aspect = s->GetRect().width / s->GetRect().height;
  }
  for (const Particle& p : ps.Particles()) {
    Vector3 c = ps.WorldPosition(p);
    float size = ps.SizeOf(p);
    float hw = size * aspect / 2, hh = size / 2;
    float a = p.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
    // Turns a corner offset about the particle's centre: at 90 degrees (hw, 0) becomes (0, hw).
    auto corner = [&](float x, float y) { return Vector3{c.x + x * cs - y * sn, c.y + x * sn + y * cs, c.z}; };
    // Two triangles of three vertices each, as every quad of the engine is laid out.
    const Vector3 v[6] = {corner(-hw, -hh), corner(-hw, hh), corner(hw, hh),
                          corner(hw, hh),   corner(hw, -hh), corner(-hw, -hh)};
    // Must keep the corner order of v, or the picture would be distorted.
    const Vector2 uv[6] = {uv0, {uv0.x, uv1.y}, uv1, uv1, {uv1.x, uv0.y}, uv0};
    Color col = ps.ColorOf(p);
    for (int i = 0; i < 6; ++i) {
      // Taken before the vertex is added, so particle k owns vertices 6k to 6k + 5.
      m_triangles.push_back(static_cast<int>(m_vertices.size()));
      m_vertices.push_back(v[i]);
      m_uvs.push_back(uv[i]);
      m_colors.push_back(col);
    }
  }
  m_mesh.Clear();
  m_mesh.MarkDynamic();
  m_mesh.SetVertices(m_vertices);
  m_mesh.SetUVs(0, m_uvs);
  m_mesh.SetColors(m_colors);
  m_mesh.SetTriangles(m_triangles);
  m_mesh.RecalculateBounds();
}

void ParticleSystemRenderer::Draw(const RenderView& view) {
  const ParticleSystem* ps = GetComponent<ParticleSystem>();
  if (!ps || ps->ParticleCount() == 0) return;
  BuildMesh(*ps);
  Material* material = SharedMaterial();
  if (!material) material = BuiltinResources::GetMaterial("Sprites-Default");
  if (!material) return;
  Texture* previous = nullptr;
  bool swap = m_sprite && m_sprite->GetTexture();
  // Other renderers may use this material, so its own texture is put back after the draw.
  if (swap) {
    previous = material->GetTexture("_MainTex");
    material->SetMainTexture(m_sprite->GetTexture());
  }
  // Vertices are already in world space.
  Graphics::DrawMesh(m_mesh, Matrix4x4::identity(), *material, view);
  if (swap) material->SetMainTexture(previous);
}

Bounds ParticleSystemRenderer::GetBounds() const {
  const ParticleSystem* ps = GetComponent<ParticleSystem>();
  Vector3 origin = GetTransform() ? GetTransform()->Position() : Vector3{};
  if (!ps || ps->ParticleCount() == 0) return Bounds(origin, {0, 0, 0});
  // Starts at a particle, since a box started at the world origin would always reach back to it.
  Bounds b(ps->WorldPosition(ps->Particles()[0]), {0, 0, 0});
  for (const Particle& p : ps->Particles()) {
    float r = ps->SizeOf(p);
    Vector3 c = ps->WorldPosition(p);
    b.Encapsulate(c - Vector3{r, r, 0});
    b.Encapsulate(c + Vector3{r, r, 0});
  }
  return b;
}

}  // namespace Engine
