/*
 * Draws a ring of white dots of falling opacity on a clear square texture and returns it as a
 * sprite with its pivot in the middle.
 */
#include "loading/detail/display_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/texture2d.h"

namespace Fernhall::Loading::detail {

std::unique_ptr<Engine::Sprite> MakeDotRing(int size, int dots) {
  auto tex = std::make_shared<Engine::Texture2D>(size, size);
  tex->Fill({0, 0, 0, 0});
  const float centre = size / 2.0f, ringRadius = size * 0.36f, dotRadius = size * 0.1f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float best = 0;
      for (int i = 0; i < dots; ++i) {
        // Dot 0 at the top is the brightest; the others fade counter-clockwise,
        // so a clockwise spin drags a tail behind the head.
        float angle = std::numbers::pi_v<float> / 2 + i * 2 * std::numbers::pi_v<float> / dots;
        // The added 0.5 measures from the middle of the pixel.
        float dx = x + 0.5f - (centre + ringRadius * std::cos(angle));
        float dy = y + 0.5f - (centre + ringRadius * std::sin(angle));
        // Softens the rim over one pixel: with a radius of 10, coverage is 1 at distance 9.5, 0.5
        // at 10 and 0 at 10.5.
        float coverage = std::clamp(dotRadius - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
        // With 8 dots, dot 4 has strength 0.6 and dot 7 has 0.3. Taking the maximum keeps
        // overlapping dots from adding up beyond 1.
        best = std::max(best, coverage * (1.0f - 0.8f * i / dots));
      }
      if (best > 0) tex->Row(y)[x] = {255, 255, 255, static_cast<uint8_t>(std::lround(best * 255))};
    }
  tex->Apply();
  return Engine::Sprite::Create(tex, Engine::Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, 100);
}

}  // namespace Fernhall::Loading::detail
