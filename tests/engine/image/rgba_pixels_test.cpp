/*
 * Checks from a small table that ExpandToRgba32 turns packed three- and four-channel pixels into
 * texels in a buffer sized by the caller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/image/rgba_pixels.h"

namespace {

using Engine::Color32;
using Engine::ImageData;

// Two pixels in each layout; RGB gains opaque alpha, RGBA keeps its own.
TEST(ExpandToRgba32, CopiesEachLayoutIntoTexels) {
  struct Case {
    int channels;
    std::vector<uint8_t> pixels;
    std::vector<Color32> expected;
  };
  const Case cases[] = {
      {3, {1, 2, 3, 4, 5, 6}, {{1, 2, 3, 255}, {4, 5, 6, 255}}},
      {4, {1, 2, 3, 0, 4, 5, 6, 128}, {{1, 2, 3, 0}, {4, 5, 6, 128}}},
  };
  for (const Case& c : cases) {
    ImageData image{2, 1, c.channels, c.pixels};
    // No expected texel contains a 9, so a byte left unwritten fails the comparison.
    std::vector<Color32> out(2, Color32(9, 9, 9, 9));
    Engine::ExpandToRgba32(image, out.data());
    EXPECT_EQ(out, c.expected) << c.channels << " channels";
  }
}

}  // namespace
