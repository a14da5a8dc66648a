#pragma once
// Image: a UI graphic showing a sprite (or a plain colour) in its
// rectangle: stretched (simple), nine-sliced by its borders (sliced), or
// partly filled horizontally, vertically or radially (filled).
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_types.h"

namespace Engine {

class Sprite;

class Image : public Graphic {
 public:
  Sprite* GetSprite() const { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite);
  ImageType Type() const { return m_type; }
  void SetType(ImageType t) { m_type = t; }
  FillMethod GetFillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod m) { m_fillMethod = m; }
  // The origin number of the fill method (see image_types.h).
  int FillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int origin) { m_fillOrigin = origin; }
  float FillAmount() const { return m_fillAmount; }
  void SetFillAmount(float a) { m_fillAmount = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool FillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool cw) { m_fillClockwise = cw; }
  bool FillCenter() const { return m_fillCenter; }
  void SetFillCenter(bool v) { m_fillCenter = v; }
  bool PreserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool v) { m_preserveAspect = v; }
  // Slicing borders in sprite pixels (left, bottom, right, top).
  Borders SpriteBorder() const { return m_border; }
  void SetSpriteBorder(Borders b) { m_border = b; }
  // Sets the rectangle's size to the sprite's size in canvas units.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh) const override;
  Texture2D* MainTexture() const override;

 private:
  Rect DrawRect() const;
  float SpritePixelsPerCanvasUnit() const;

  Ref<Sprite> m_sprite;
  ImageType m_type = ImageType::Simple;
  FillMethod m_fillMethod = FillMethod::Radial360;
  int m_fillOrigin = 0;
  float m_fillAmount = 1;
  bool m_fillClockwise = true;
  bool m_fillCenter = true;
  bool m_preserveAspect = false;
  Borders m_border;
};

}  // namespace Engine
