#pragma once
// Source colours of draws a retained screen redraws unchanged: a button or a
// panel over a map that pans under it. A draw whose shader blends its
// colours "over" the target, and whose colours before blending depend only
// on its bindings and the pixel (Shader::ShadeSource), is shaded once into an
// image of its bounds; its redraws blend that image row by row, with the
// same bytes, instead of sampling its texture again. Only single-polygon
// draws are kept (no pixel is covered twice). A draw is shaded into its image
// once it is redrawn two frames in a row, or ahead of need once it has stayed
// the same for half a second (so the first frame of a pan already finds
// them); a frame shades at most a sixteenth of a screen, in bands of rows,
// and uses an image only once it is whole.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/rect.h"
#include "engine/render/detail/retained_frame.h"
#include "engine/render/render_texture.h"

namespace Engine {
class Shader;
}  // namespace Engine

namespace Engine::detail {

class RetainedSources {
 public:
  struct Entry {
    RectInt bounds;
    const Shader* shader = nullptr;  // its colours are blended as this shader blends them
    std::unique_ptr<RenderTexture>
        source;  // bounds-sized: the colours the draw blends; transparent where it does not draw
    int rowsShaded = 0;  // sources are shaded a band of rows a frame
    int64_t firstSeen = 0, lastSeen = -1, lastDrawn = -1;
    bool Ready() const { return source && rowsShaded == bounds.height; }
  };

  // Starts frame `frame` of a screen of `screenPixels`: draws that were not in
  // the last frame are forgotten.
  void BeginFrame(int64_t frame, int64_t screenPixels);
  // Before items [from, to) of `f` are drawn over `regions` (every frame,
  // even with none): marks them seen, and shades the source of an item drawn
  // there that was also drawn the frame before. Returns how many of the
  // items drawn there have a source.
  int Prepare(const Frame& f, size_t from, size_t to, const std::vector<RectInt>& regions);
  // After the frame is drawn: shades the sources of items that stayed the
  // same, with what is left of the frame's budget.
  void ShadeAhead(const Frame& f);
  // The source of the item at `index` of the range last prepared, when it has
  // one this frame, else nullptr. Safe from several threads once that
  // Prepare is done: every region and tile band of the range asks again.
  const Entry* Find(size_t index) const { return index < m_ready.size() ? m_ready[index] : nullptr; }
  void Clear() {
    m_entries.clear();
    m_ready.clear();
    m_cachedPixels = 0;
  }

 private:
  static uint64_t Key(const Item& item);
  // Shades the next rows of `e`'s source within the frame's budget; a large
  // source is made only `mayTakeLarge`.
  void Shade(const Frame& f, const Item& item, Entry& e, bool mayTakeLarge);
  std::unordered_map<uint64_t, Entry> m_entries;
  std::vector<const Entry*> m_ready;  // by item index: the whole sources Prepare found
  int64_t m_frame = 0;
  int64_t m_cachedPixels = 0;
  int64_t m_budget = 0;  // pixels this frame may still shade
  bool m_busy = false;   // this frame draws half the screen or more
};

// Blends `entry`'s source over `target` inside `clip` (within its bounds).
void BlendSource(const RetainedSources::Entry& entry, Texture& target, const RectInt& clip);

}  // namespace Engine::detail
