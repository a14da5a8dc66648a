/*
 * Builds the mesh for a sprite or a plain coloured rectangle. PopulateMesh takes the area from
 * DrawRect and the UVs from the sprite, then hands both to the mesh builder for the image type.
 * The sprite's pixel density relative to the canvas decides native size and border width.
 */
#include "engine/ui/image.h"

#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/image_mesh.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void Image::SetSprite(Sprite* sprite) { m_sprite = sprite; }

Texture2D* Image::MainTexture() const {
  Sprite* s = m_sprite.Get();
  return s ? s->GetTexture() : nullptr;
}

float Image::SpritePixelsPerCanvasUnit() const {
  Sprite* s = m_sprite.Get();
  Canvas* c = GetCanvas();
  float reference = c ? c->ReferencePixelsPerUnit() : 100;
  // A sprite at 200 pixels per unit against a reference of 100 gives 2, so 64 sprite pixels span
  // 32 canvas units. Without a sprite, or with a reference of 0 or less, the ratio is 1.
  return s && reference > 0 ? s->PixelsPerUnit() / reference : 1;
}

void Image::SetNativeSize() {
  Sprite* s = m_sprite.Get();
  RectTransform* rt = GetRectTransform();
  if (!s || !rt) return;
  float ppu = SpritePixelsPerCanvasUnit();
  // The anchors must coincide for the size delta below to be the whole size.
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta(s->GetRect().size() / (ppu > 0 ? ppu : 1));
}

Rect Image::DrawRect() const {
  Rect r = GetRectTransform()->GetRect();
  Sprite* s = m_sprite.Get();
  if (!m_preserveAspect || !s || s->GetRect().height <= 0 || r.height <= 0) return r;
  // Fit the sprite's aspect inside the rectangle, around the pivot's share of the free space.
  float aspect = s->GetRect().width / s->GetRect().height;
  Vector2 pivot = GetRectTransform()->Pivot();
  // A square sprite in a 200 by 100 rectangle gets w = 100, and a pivot x of 0.5 moves its left
  // edge in by 50.
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
}

void Image::PopulateMesh(UiMesh& mesh) const {
  mesh.Clear();
  if (!GetRectTransform()) return;
  Rect r = DrawRect();
  Sprite* s = m_sprite.Get();
  Rect uv = s ? Rect::MinMaxRect(s->UVMin().x, s->UVMin().y, s->UVMax().x, s->UVMax().y) : Rect(0, 0, 1, 1);
  Color32 color(DrawColor());
  switch (m_type) {
    case ImageType::Simple: detail::BuildSimple(mesh, r, uv, color); break;
    case ImageType::Sliced: {
      Texture2D* tex = MainTexture();
      float ppu = SpritePixelsPerCanvasUnit();
      // The same borders are needed twice, in canvas units and in UVs: 16 pixels at a ppu of 2 on
      // a texture 64 wide are 8 units and 0.25.
      Borders local{m_border.left / ppu, m_border.bottom / ppu, m_border.right / ppu, m_border.top / ppu};
      float tw = tex && tex->Width() > 0 ? 1.0f / tex->Width() : 0, th = tex && tex->Height() > 0 ? 1.0f / tex->Height() : 0;
      Borders texel{m_border.left * tw, m_border.bottom * th, m_border.right * tw, m_border.top * th};
      detail::BuildSliced(mesh, r, uv, local, texel, m_fillCenter, color);
      break;
    }
    case ImageType::Filled:
      detail::BuildFilled(mesh, r, uv, m_fillMethod, m_fillOrigin, m_fillAmount, m_fillClockwise, color);
      break;
  }
}

}  // namespace Engine
