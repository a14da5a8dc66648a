#pragma once
// Tween: animates a value over time with an easing curve, delay, loops and
// callbacks. Every kind of tween is a getter and a setter of a float or a
// vector (Property); the common kinds (scale, move, rotate about z, UI
// anchored position, alpha of a graphic or canvas group, free values) are
// built on it. Tweens step in the frame loop's effects phase on scaled time
// (unscaled per tween on request); a tween whose target is destroyed ends
// quietly, without callbacks. Process-wide, main thread only.
//
//   Tween::Scale(go, {1, 1, 1}, 0.25f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn);
//   Tween::Cancel(go);
#include <concepts>
#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace Engine {

namespace detail {
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
}  // namespace detail

// Things with a colour (UI images, sprite renderers) and with an alpha (canvas groups).
template <class G>
concept HasColor = std::derived_from<G, Component> && requires(G g, Color c) {
  { g.GetColor() } -> std::convertible_to<Color>;
  g.SetColor(c);
};
template <class G>
concept HasAlpha = std::derived_from<G, Component> && requires(G g, float a) {
  { g.Alpha() } -> std::convertible_to<float>;
  g.SetAlpha(a);
};
template <class R>
concept HasAnchoredPosition = std::derived_from<R, Component> && requires(R r, Vector2 p) {
  { r.AnchoredPosition() } -> std::convertible_to<Vector2>;
  r.SetAnchoredPosition(p);
};

class Tween {
 public:
  // The core: animates from get() (read when the delay is over) to `to`.
  // `target` is what is written (its end ends the tween); may be none.
  template <class T>
  static TweenHandle Property(Object* target, std::function<T()> get, std::function<void(T)> set, T to,
                              float duration) {
    auto from = std::make_shared<T>();
    return Make(target, duration, [from, get] { *from = get(); },
                [from, to, set](float e) { set(detail::TweenLerp(*from, to, e)); });
  }
  // The same with an explicit start value.
  template <class T>
  static TweenHandle Property(Object* target, std::function<void(T)> set, T from, T to, float duration) {
    std::function<void(float)> apply;
    if (set) apply = [from, to, set](float e) { set(detail::TweenLerp(from, to, e)); };
    return Make(target, duration, nullptr, std::move(apply));
  }

  // Local scale.
  static TweenHandle Scale(GameObject* go, Vector3 to, float duration);
  static TweenHandle Scale(GameObject* go, Vector3 from, Vector3 to, float duration);
  // World and local position.
  static TweenHandle Move(GameObject* go, Vector3 to, float duration);
  static TweenHandle MoveLocal(GameObject* go, Vector3 to, float duration);
  // Local rotation about z, in degrees: to an angle (from the current one, or
  // from `from`), or by `degrees` relative to the rotation at the start.
  static TweenHandle RotateZ(GameObject* go, float toDegrees, float duration);
  static TweenHandle RotateZ(GameObject* go, float fromDegrees, float toDegrees, float duration);
  static TweenHandle RotateAroundZ(GameObject* go, float degrees, float duration);

  // UI rect transforms: anchored x or y.
  template <HasAnchoredPosition R>
  static TweenHandle AnchoredX(R* rect, float to, float duration) {
    return Property<float>(
        rect, [rect] { return rect->AnchoredPosition().x; },
        [rect](float x) { rect->SetAnchoredPosition({x, rect->AnchoredPosition().y}); }, to, duration);
  }
  template <HasAnchoredPosition R>
  static TweenHandle AnchoredY(R* rect, float to, float duration) {
    return Property<float>(
        rect, [rect] { return rect->AnchoredPosition().y; },
        [rect](float y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); }, to, duration);
  }
  // The alpha of a graphic's colour (its RGB kept), or of a canvas group.
  template <HasColor G>
  static TweenHandle Alpha(G* graphic, float to, float duration) {
    return Property<float>(
        graphic, [graphic] { return Color(graphic->GetColor()).a; },
        [graphic](float a) {
          Color c = graphic->GetColor();
          c.a = a;
          graphic->SetColor(c);
        },
        to, duration);
  }
  template <HasAlpha G>
  static TweenHandle Alpha(G* group, float to, float duration) {
    return Property<float>(
        group, [group] { return static_cast<float>(group->Alpha()); }, [group](float a) { group->SetAlpha(a); },
        to, duration);
  }

  // Free values: `onUpdate` receives the value after every step.
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate);
  static TweenHandle Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate);
  static TweenHandle Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate);
  static TweenHandle Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate);
  // Calls `fn` after `seconds` (a tween of nothing, cancellable like any other).
  static TweenHandle DelayedCall(float seconds, std::function<void()> fn);

  // Stops tweens without their completion callbacks (unless asked): every
  // tween of an object (a component counts as its GameObject), or one by id.
  static void Cancel(Object* object, bool callOnComplete = false);
  static void Cancel(int id, bool callOnComplete = false);
  static void CancelAll();
  static bool IsTweening(Object* object);
  static bool IsTweening(int id);
  // Tweens running or waiting.
  static int Count();

  // Advances every tween (the effects-phase hook does this with the frame's times).
  static void Step(float scaledDelta, float unscaledDelta);
  // Installs the effects-phase hook (also done by the first tween).
  static void Install();
  // Drops every tween quietly (App::Reset does this too).
  static void Reset();

  // The general form the others build on: `begin` reads start values,
  // `apply` writes the value for an eased progress.
  static TweenHandle Make(Object* target, float duration, std::function<void()> begin,
                          std::function<void(float)> apply);
};

}  // namespace Engine
