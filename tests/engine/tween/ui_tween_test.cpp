// Tweens of the engine's own UI and sprite components (rather than stand-ins).
#include <gtest/gtest.h>

#include "engine/render/material.h"  // renderer.h holds a unique_ptr of it
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_support.h"

namespace {
using namespace Engine;

class UiTweenTest : public Marrowfen::Testing::EngineTest {};

TEST_F(UiTweenTest, AnchoredPositionAndAlphaOfRealComponents) {
  GameObject* panel = GameObject::Create("Panel");
  RectTransform* rect = EnsureRectTransform(panel);
  rect->SetAnchoredPosition({40, -600});
  auto* image = panel->AddComponent<Image>();
  image->SetColor(Color(1, 0.5f, 0.25f, 1));
  auto* group = panel->AddComponent<CanvasGroup>();
  GameObject* spriteGo = GameObject::Create("Sprite");
  auto* sprite = spriteGo->AddComponent<SpriteRenderer>();

  Tween::AnchoredY(rect, 0, 0.25f).SetEase(Ease::OutBack);
  Tween::Alpha(image, 0.3f, 0.25f);
  Tween::Alpha(group, 0.0f, 0.25f);
  Tween::Alpha(sprite, 0.5f, 0.25f);
  Frames(15);
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(40, 0));
  EXPECT_EQ(image->GetColor(), Color(1, 0.5f, 0.25f, 0.3f));
  EXPECT_EQ(group->Alpha(), 0.0f);
  EXPECT_EQ(sprite->GetColor(), Color(1, 1, 1, 0.5f));

  // The image and the group count as the panel for cancelling.
  Tween::Alpha(image, 1.0f, 1);
  Tween::AnchoredX(rect, 0, 1);
  EXPECT_TRUE(Tween::IsTweening(panel));
  Tween::Cancel(panel);
  EXPECT_FALSE(Tween::IsTweening(image));
}

}  // namespace
