#include "utilities/resize_sprite.h"

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"        // renderers destroy their own material copy inline
#include "engine/render/render_texture.h"  // camera.h needs it complete
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"ResizeSpriteToParentSprite"};

namespace FernHall::Utils {

using namespace Engine;

namespace {
// The view's size in world units: V = 2 x orthographic size, U = V / screen height x screen width.
bool ViewSize(const char* who, float& u, float& v) {
  Camera* cam = Camera::Main();
  if (!cam) {
    Log::Warning(std::string("[") + who + "] No main camera to size the sprite to");
    return false;
  }
  int h = Screen::Height(), w = Screen::Width();
  if (h <= 0) return false;
  v = 2 * cam->OrthographicSize();
  u = v / static_cast<float>(h) * static_cast<float>(w);
  return true;
}

// The sprite's local bounds size; false (logged) when there is none or it is empty,
// since a zero size would make the scale infinite.
bool SpriteSize(const char* who, const GameObject* go, Vector2& size) {
  auto* r = go->GetComponent<SpriteRenderer>();
  Sprite* s = r ? r->GetSprite() : nullptr;
  if (!s) {
    Log::Warning(std::string("[") + who + "] " + go->Name() + " has no sprite to resize");
    return false;
  }
  Vector3 b = s->GetBounds().size();
  if (b.x <= 0 || b.y <= 0) {
    Log::Warning(std::string("[") + who + "] " + go->Name() + " has a sprite of zero size");
    return false;
  }
  size = {b.x, b.y};
  return true;
}
}  // namespace

void ResizeSpriteToCamera::Awake() {
  Vector2 sprite;
  float u = 0, v = 0;
  if (!SpriteSize("ResizeSpriteToCamera", GetGameObject(), sprite) || !ViewSize("ResizeSpriteToCamera", u, v)) return;
  float sx = u / sprite.x, sy = v / sprite.y;
  Transform* t = GetTransform();
  float z = t->LocalScale().z;
  if (!m_keepAspect) {
    t->SetLocalScale({sx * m_xScale, sy * m_yScale, z});
    return;
  }
  // The larger factor, so the sprite covers the whole view.
  float f = sprite.y * sx > v ? sx : sy;
  t->SetLocalScale({f, f, z});
}

void ResizeSpriteWidthToCamera::Awake() {
  Vector2 sprite;
  float u = 0, v = 0;
  if (!SpriteSize("ResizeSpriteWidthToCamera", GetGameObject(), sprite) || !ViewSize("ResizeSpriteWidthToCamera", u, v))
    return;
  Vector3 s = GetTransform()->LocalScale();
  GetTransform()->SetLocalScale({u / sprite.x, s.y, s.z});
}

void ResizeSpriteToParentSprite::Awake() {
  Transform* parent = GetTransform()->Parent();
  parentRenderer = parent ? parent->GetGameObject()->GetComponent<SpriteRenderer>() : nullptr;
  spriteRenderer = GetComponent<SpriteRenderer>();
  MFN_WARN_FAIL_COND(
      !parentRenderer || !spriteRenderer, kLog,
      GetGameObject()->Name() + (parentRenderer ? " has no sprite renderer" : " has no parent sprite renderer"));
  size = parentRenderer->Size();
  spriteRenderer->SetSize(size);
}

}  // namespace FernHall::Utils
