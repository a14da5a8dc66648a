#pragma once
// IPaintingCanvas: what the brush engine reads of the canvas a line is drawn
// on. The canvas controller implements it; tests use a plain fake. The
// canvas owns the contexts of its lines, so it outlives them.
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {
class CommandBuffer;
class Texture2D;
}  // namespace Engine

namespace FernHall::Games::Painting::Tools {

class IPaintingCanvas {
 public:
  virtual ~IPaintingCanvas() = default;
  virtual Engine::Vector2 position() const = 0;  // world centre of the drawing area
  virtual float canvasWidth() const = 0;         // world units
  virtual float canvasHeight() const = 0;
  Engine::Vector2 canvasSize() const { return {canvasWidth(), canvasHeight()}; }
  virtual int renderWidth() const = 0;  // drawing render texture, pixels
  virtual int renderHeight() const = 0;
  virtual float brushOffset() const = 0;  // depth offset of stamps
  virtual Engine::Color defaultBGColor() const = 0;
  virtual Engine::CommandBuffer* commandBuffer() const = 0;
  virtual Engine::CommandBuffer* screenCommandBuffer() const = 0;  // may be none
  virtual Engine::Texture2D* maskTexture() const = 0;              // may be none
  virtual Engine::Texture2D* regionTexture() const = 0;            // may be none
  // The page as it starts (its paper, or its initial drawing), which the
  // eraser paints back; the mask picture unless the canvas knows better.
  virtual Engine::Texture2D* startingPicture() const { return maskTexture(); }
};

}  // namespace FernHall::Games::Painting::Tools
