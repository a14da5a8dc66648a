#pragma once
// The frame's pointer changes, read from engine input for the event system:
// touches when there are any, otherwise the mouse (pointer id -1).
#include <vector>

#include "engine/math/vector.h"

namespace Engine::detail {

struct PointerSample {
  enum class Phase { Down, Move, Up };
  int id = 0;
  Phase phase = Phase::Move;
  Vector2 position;
};

std::vector<PointerSample> ReadPointers();

}  // namespace Engine::detail
