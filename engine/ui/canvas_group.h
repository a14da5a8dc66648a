#pragma once
// CanvasGroup: alpha, interactivity and ray-cast blocking for a UI subtree.
// Nested groups multiply their alpha and combine their flags, up to a group
// that ignores its parents.
#include "engine/core/component.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float Alpha() const { return m_alpha; }
  void SetAlpha(float a) { m_alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool v) { m_interactable = v; }
  bool BlocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { m_blocksRaycasts = v; }
  bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { m_ignoreParentGroups = v; }

  // The combined effect of every enabled group on `object` and its parents.
  static float EffectiveAlpha(const GameObject* object);
  static bool AllowsInteraction(const GameObject* object);
  static bool AllowsRaycasts(const GameObject* object);

 private:
  float m_alpha = 1;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
  bool m_ignoreParentGroups = false;
};

}  // namespace Engine
