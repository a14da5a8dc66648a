#pragma once
// Owns the sprites generated for the loading display; lives on the display's
// root, so the images that show them never outlive them.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace Fernhall::Loading::detail {

class DisplayArt : public Engine::Component {
 public:
  std::vector<std::unique_ptr<Engine::Sprite>> sprites;
};

// A ring of `dots` dots whose opacity fades around the ring, `size` pixels square.
std::unique_ptr<Engine::Sprite> MakeDotRing(int size, int dots);

}  // namespace Fernhall::Loading::detail
