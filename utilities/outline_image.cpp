/*
 * Installs an outline material on a UI image or a sprite renderer and carries two stored switches,
 * outline and grey-scale, over to its keywords. In both components the setters store a flag and
 * then reapply all properties, while Awake installs the material first and the properties after
 * it. The image makes its copy explicitly; the sprite gets one through its renderer.
 */
#include "utilities/outline_image.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "utilities/outline_materials.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogOutlineImage{"OutlineImage"};
static constexpr Engine::LogTag kLogOutlineSprite{"OutlineSprite"};

using namespace Engine;

namespace {
void SetKeyword(Material& m, const char* keyword, bool on) {
  if (on)
    m.EnableKeyword(keyword);
  else
    m.DisableKeyword(keyword);
}
}  // namespace

// --- OutlineImage ---

void OutlineImage::Awake() {
  UpdateMaterial();
  UpdateProperties();
}

Image* OutlineImage::GetImage() {
  // A failed lookup isn't remembered, so the next call tries again.
  if (!m_image) m_image = GetComponent<Image>();
  return m_image.Get();
}

void OutlineImage::SetDesaturate(bool on) {
  // The flag is stored even when there is no material to receive it yet; UpdateMaterial applies it
  // later.
  m_desaturated = on;
  UpdateProperties();
}

void OutlineImage::SetOutline(bool on) {
  m_outline = on;
  UpdateProperties();
}

void OutlineImage::SetSprite(Sprite* sprite) {
  if (Image* image = GetImage()) image->SetSprite(sprite);
}

void OutlineImage::EnableMasking() {
  // Must be set before UpdateMaterial, which picks the material name from it.
  m_maskingEnabled = true;
  UpdateMaterial();
  UpdateProperties();
}

void OutlineImage::UpdateMaterial() {
  Image* image = GetImage();
  MFN_WARN_FAIL_COND(!image, kLogOutlineImage, GetGameObject()->Name() + " has no UI image");
  const char* name = m_maskingEnabled ? c_maskMaterialName : c_materialName;
  Material* source = OutlineMaterials::Find(name);
  MFN_ERR_FAIL_COND(!source, kLogOutlineImage, std::string("Built-in material ") + name + " is missing");
  // Its own copy, so switching effects never touches other images.
  image->SetMaterial(std::shared_ptr<Material>(Material::Copy(*source)));
  // The fresh copy carries the source material's settings, so the stored ones have to be applied
  // again.
  UpdateProperties();
}

void OutlineImage::UpdateProperties() {
  Image* image = GetImage();
  Material* m = image ? image->GetMaterial() : nullptr;
  if (!m) return;
  SetKeyword(*m, "OUTLINE_ON", m_outline);
  SetKeyword(*m, "DESATURATION_ON", m_desaturated);
  // The thickness is a public field with no setter, so a change to it reaches the material only
  // when this method next runs.
  m->SetFloat("_OutlineThickness", m_outlineThinkness);
}

// --- OutlineSprite ---

void OutlineSprite::Awake() {
  UpdateMaterial();
  UpdateProperties();
}

SpriteRenderer* OutlineSprite::GetSpriteRenderer() {
  if (!m_spriteRenderer) m_spriteRenderer = GetComponent<SpriteRenderer>();
  return m_spriteRenderer.Get();
}

Sprite* OutlineSprite::GetSprite() {
  SpriteRenderer* r = GetSpriteRenderer();
  return r ? r->GetSprite() : nullptr;
}

void OutlineSprite::SetSprite(Sprite* sprite) {
  if (SpriteRenderer* r = GetSpriteRenderer()) r->SetSprite(sprite);
}

void OutlineSprite::SetDesaturate(bool on) {
  m_desaturated = on;
  UpdateProperties();
}

void OutlineSprite::SetOutline(bool on) {
  m_outline = on;
  UpdateProperties();
}

void OutlineSprite::UpdateMaterial() {
  SpriteRenderer* r = GetSpriteRenderer();
  MFN_WARN_FAIL_COND(!r, kLogOutlineSprite, GetGameObject()->Name() + " has no sprite renderer");
  Material* current = r->SharedMaterial();
  // A material already bearing this name is kept along with its own values; anything else, or
  // none, is replaced by the shared outline material.
  if (!current || current->Name() != c_materialName) {
    Material* builtin = OutlineMaterials::Find(c_materialName);
    MFN_ERR_FAIL_COND(!builtin, kLogOutlineSprite, std::string("Built-in material ") + c_materialName + " is missing");
    r->SetSharedMaterial(builtin);
  }
  r->GetMaterial();  // the renderer's own copy from here on
}

void OutlineSprite::UpdateProperties() {
  SpriteRenderer* r = GetSpriteRenderer();
  // Without a renderer or material the flags simply stay stored.
  if (!r || !r->SharedMaterial()) return;
  // Keywords go to the renderer's own copy, as the shared material may serve other sprites.
  Material* m = r->GetMaterial();
  SetKeyword(*m, "OUTLINE_ON", m_outline);
  // Unlike the image, the sprite sets no thickness and keeps the value its material came with.
  SetKeyword(*m, "DESATURATION_ON", m_desaturated);
}
