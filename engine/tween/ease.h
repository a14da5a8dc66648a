#pragma once
// The standard easing curves: progress 0..1 in, eased progress out (0 at 0,
// 1 at 1; back and elastic overshoot in between).
#include <string_view>

namespace Engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

namespace Easing {
// `t` is clamped to [0, 1].
float Evaluate(Ease ease, float t);
std::string_view Name(Ease ease);
}  // namespace Easing

}  // namespace Engine
