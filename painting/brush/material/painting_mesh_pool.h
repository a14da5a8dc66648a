#pragma once
// PaintingMeshPool: the process-wide pool of stamp quads. A quad handed out
// in a frame stays reserved until the update of the next frame (after the
// command buffers that draw it have run), then goes back to the free queue.
// The pool owns every quad it made for its whole life and never frees one,
// so it grows to the most swatches drawn in one frame.
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/singleton.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace FernHall::Games::Painting::Tools {
class PaintingBrushContext;
class PaintingPoint;
}  // namespace FernHall::Games::Painting::Tools

namespace FernHall::Utils {

class PaintingMeshPool : public Engine::Singleton<PaintingMeshPool> {
 public:
  static constexpr int m_initPoolSize = 100;
  static constexpr int m_meshFrameLifeTime = 1;  // frames a handed-out quad stays reserved

  // A quad sized, coloured and mapped for `point`, reserved for this frame.
  Engine::Mesh* GetMesh(Games::Painting::Tools::PaintingBrushContext& brushLineContext,
                        const Games::Painting::Tools::PaintingPoint& point, Engine::Vector2 firstPointUv);
  // Enqueues m_initPoolSize free 1 x 1 quads (nothing calls it by default).
  void FillInitialPool();
  // Frees the quads of every frame at least m_meshFrameLifeTime old.
  void RelaseMeshes();

  int FreeCount() const { return int(m_meshPool.size()); }
  int CreatedCount() const { return int(m_meshes.size()); }

 protected:
  void Update() override { RelaseMeshes(); }

 private:
  Engine::Mesh* NewQuad(float width, float height);

  std::map<int, std::vector<Engine::Mesh*>> m_fetchedMeshesByFrameId;
  std::deque<Engine::Mesh*> m_meshPool;
  std::vector<int> _keysToRemove;
  std::vector<std::unique_ptr<Engine::Mesh>> m_meshes;  // owns every quad
};

}  // namespace FernHall::Utils
