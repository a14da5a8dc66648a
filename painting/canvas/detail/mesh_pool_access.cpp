/*
 * Asks for the stamp mesh pool's instance so that it exists early, or compiles to an empty
 * function without the pool's header.
 */
#include "painting/canvas/detail/mesh_pool_access.h"

#if __has_include("painting/brush/material/painting_mesh_pool.h")
#include "painting/brush/material/painting_mesh_pool.h"
#define MARROWFEN_HAS_MESH_POOL 1
#endif

namespace FernHall::Games::Painting::detail {

void EnsureMeshPool() {
#ifdef MARROWFEN_HAS_MESH_POOL
  FernHall::Utils::PaintingMeshPool::Instance();
#endif
}

}  // namespace FernHall::Games::Painting::detail
