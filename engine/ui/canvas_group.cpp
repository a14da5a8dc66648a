#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace Engine {

namespace {
// Visits the enabled groups from `object` upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F&& visit) {
  for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
    // Most objects have no group: one remembered lookup instead of a list.
    if (!t->GetGameObject()->GetComponent<CanvasGroup>()) continue;
    bool stop = false;
    for (CanvasGroup* g : t->GetGameObject()->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      visit(*g);
      stop = stop || g->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable(); });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.BlocksRaycasts(); });
  return allowed;
}

}  // namespace Engine
