#pragma once
// ParticleSystemRenderer: draws the particles of the ParticleSystem on the
// same object as camera-facing quads (sprites), each sized, rotated and
// tinted as its particle is, with the sprite's texture through
// "Sprites/Default" unless given another material. Sorted with every other
// renderer by its sorting layer and order.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace Engine {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
 public:
  // Out of line: the base's material needs its full type where these are made.
  ParticleSystemRenderer();
  ~ParticleSystemRenderer() override;

  // The picture of every particle; none draws the whole of the material's texture (white by default).
  Sprite* GetSprite() const { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite) { m_sprite = sprite; }

  void Draw(const RenderView& view) override;
  Bounds GetBounds() const override;
  // The mesh of the last draw (one quad of six vertices per particle), for tests and tools.
  const Mesh& LastMesh() const { return m_mesh; }

 private:
  void BuildMesh(const ParticleSystem& ps);

  Ref<Sprite> m_sprite;
  Mesh m_mesh;  // rebuilt per draw; its arrays keep their capacity
  std::vector<Vector3> m_vertices;
  std::vector<Vector2> m_uvs;
  std::vector<Color> m_colors;
  std::vector<int> m_triangles;
};

}  // namespace Engine
