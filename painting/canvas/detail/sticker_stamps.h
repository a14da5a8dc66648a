#pragma once
// StickerStamps: the stickers a canvas has been given since its last brush
// pass, and the draws that put them into its drawing. Each is one quad of
// the sticker's picture, centred on its world position, drawn with the
// plain brush stamp shader, so it is blended "over" the drawing and kept
// inside the page's mask exactly like a brush stamp. Owned by its canvas;
// the quads and materials of a pass live until the next pass.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace Engine {
class CommandBuffer;
class Material;
class Mesh;
class Texture2D;
}  // namespace Engine

namespace FernHall::Games::Painting::Tools {
class IPaintingCanvas;
}

namespace FernHall::Games::Painting::detail {

class StickerStamps {
 public:
  StickerStamps();
  ~StickerStamps();

  // `scale`: world units per pixel of the picture; `rotation`: degrees anticlockwise.
  void Add(Engine::Texture2D* art, Engine::Vector2 position, float scale, float rotation);
  bool Empty() const { return m_waiting.empty(); }
  // Records the waiting stickers into `buffer` (already aimed at the
  // canvas's drawing), oldest first, at depth `z`; they are then done.
  void Record(Engine::CommandBuffer& buffer, const Tools::IPaintingCanvas& canvas, float z);

 private:
  struct Waiting {
    Engine::Ref<Engine::Texture2D> art;
    Engine::Vector2 position;
    float scale, rotation;
  };
  std::vector<Waiting> m_waiting;
  // What the last pass drew with: the buffer refers to them until it has run.
  std::vector<std::unique_ptr<Engine::Mesh>> m_meshes;
  std::vector<std::unique_ptr<Engine::Material>> m_materials;
};

}  // namespace FernHall::Games::Painting::detail
