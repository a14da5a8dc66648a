#pragma once
// PaintingPageCanvas: one canvas entry of a page: its line art, optional
// mask and region images and how the canvas saves. The entry owns the
// sprites and textures it was loaded with (shared with whoever copies it).
#include <memory>
#include <string>

#include "engine/math/vector.h"

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine

namespace FernHall::Games::Painting {

class PaintingPageCanvas {
 public:
  // Saves the drawing after every finished line and reloads it at set-up.
  bool saveAndLoad() const { return m_saveAndLoad; }
  void SetSaveAndLoad(bool v) { m_saveAndLoad = v; }
  // Transparent (0, 0, 0, 0) background; opaque white when false.
  bool isTransparrent() const { return m_isTransparrent; }
  void SetIsTransparrent(bool v) { m_isTransparrent = v; }
  // The line art; it fixes the canvas's size and name.
  Engine::Sprite* outlineSprite() const { return m_outlineSprite.get(); }
  void SetOutlineSprite(std::shared_ptr<Engine::Sprite> s) { m_outlineSprite = std::move(s); }
  // Start image of a cleared canvas, touch area and stamp mask.
  Engine::Sprite* maskSprite() const { return m_maskSprite.get(); }
  void SetMaskSprite(std::shared_ptr<Engine::Sprite> s) { m_maskSprite = std::move(s); }
  // One flat colour per paintable area, sampled in canvas texture coordinates.
  Engine::Texture2D* regionTexture() const { return m_regionTexture.get(); }
  void SetRegionTexture(std::shared_ptr<Engine::Texture2D> t) { m_regionTexture = std::move(t); }
  bool scaleOutline() const { return m_scaleOutline; }
  void SetScaleOutline(bool v) { m_scaleOutline = v; }
  Engine::Vector2 outlineScale() const { return m_outlineScale; }
  void SetOutlineScale(Engine::Vector2 v) { m_outlineScale = v; }
  // The outline sprite's name; empty without one.
  std::string name() const;

 private:
  bool m_saveAndLoad = false;
  bool m_isTransparrent = true;
  std::shared_ptr<Engine::Sprite> m_outlineSprite;
  std::shared_ptr<Engine::Sprite> m_maskSprite;
  std::shared_ptr<Engine::Texture2D> m_regionTexture;
  bool m_scaleOutline = false;
  Engine::Vector2 m_outlineScale{1, 1};
};

}  // namespace FernHall::Games::Painting
