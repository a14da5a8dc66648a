#pragma once
// OutlineImage and OutlineSprite: give a UI image or a sprite renderer its
// own copy of the outline material and switch its outline and grey-scale
// effects through the material's keywords.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace Engine

class OutlineImage : public Engine::Component {
 public:
  static constexpr const char* c_materialName = "OutlineSpriteMaterial";
  static constexpr const char* c_maskMaterialName = "SoftMaskGreyScaleMaterial";

  void SetDesaturate(bool on);
  void SetOutline(bool on);
  // The own UI image, looked up once and then kept.
  Engine::Image* GetImage();
  void SetSprite(Engine::Sprite* sprite);
  // Switches to the mask material, keeping the current settings.
  void EnableMasking();

  float m_outlineThinkness = 6;  // outline thickness handed to the material

 protected:
  void Awake() override;

 private:
  void UpdateMaterial();
  void UpdateProperties();

  bool m_desaturated = false;
  bool m_outline = false;
  Engine::Ref<Engine::Image> m_image;
  bool m_maskingEnabled = false;
};

class OutlineSprite : public Engine::Component {
 public:
  static constexpr const char* c_materialName = "OutlineSpriteMaterial";

  void SetDesaturate(bool on);
  void SetOutline(bool on);
  // The own sprite renderer, looked up once and then kept.
  Engine::SpriteRenderer* GetSpriteRenderer();
  Engine::Sprite* GetSprite();
  void SetSprite(Engine::Sprite* sprite);

 protected:
  void Awake() override;

 private:
  void UpdateMaterial();
  void UpdateProperties();

  bool m_desaturated = false;
  bool m_outline = false;
  Engine::Ref<Engine::SpriteRenderer> m_spriteRenderer;
};
