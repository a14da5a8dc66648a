#pragma once
// Texture: the pixel store shared by 2D textures, render textures and the
// screen. Pixels are 8-bit RGBA with straight (not premultiplied) alpha,
// row 0 at the bottom; texture coordinate (0, 0) is the bottom-left corner.
// Whoever creates a texture owns it; others hold Ref<Texture>.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {

enum class FilterMode { Point, Bilinear, Trilinear };  // Trilinear samples as Bilinear
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture : public Object {
 public:
  // Large pixel storage goes back to a pool for the next texture (detail/pixel_pool.h).
  ~Texture() override;

  // The largest texture made: a larger size (from a damaged file, a replay
  // of pages far apart) or storage that cannot be had makes an empty
  // texture, with one log line, instead of taking the program down.
  static constexpr int c_maxSide = 16384;
  static constexpr int64_t c_maxPixels = int64_t(8192) * 8192;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Vector2 TexelSize() const { return {m_width ? 1.0f / m_width : 0, m_height ? 1.0f / m_height : 0}; }

  FilterMode GetFilterMode() const { return m_filterMode; }
  void SetFilterMode(FilterMode mode) { m_filterMode = mode; }
  TextureWrapMode GetWrapMode() const { return m_wrapMode; }
  void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

  // Direct pixel access for the rasterizer and codecs: Width() * Height()
  // pixels, row-major from the bottom row. Reaching the pixels of a screen
  // whose frame is being recorded (see detail/retained.h) first draws what
  // was recorded, so a reader sees it and a writer draws over it.
  Color32* PixelData() { return Reach(), m_pixels.data(); }
  const Color32* PixelData() const { return Reach(), m_pixels.data(); }
  Color32* Row(int y) { return Reach(), m_pixels.data() + size_t(y) * size_t(m_width); }
  const Color32* Row(int y) const { return Reach(), m_pixels.data() + size_t(y) * size_t(m_width); }
  bool HasPixels() const { return !m_pixels.empty(); }

  // Sampling at texture coordinates with this texture's filter and wrap.
  Color32 Sample(Vector2 uv) const;

  // Counts every change of the pixels (writes through the engine's APIs), so
  // caches of derived data (outlines, glyph atlases, the retained screen)
  // know when to rebuild. Versions come from one counter shared by every
  // texture, so a texture made where a deleted one lived never repeats a
  // version seen before.
  uint64_t ContentVersion() const { return m_version; }
  // The whole texture changed (or where is not known).
  void MarkChanged() { MarkChanged(RectInt(0, 0, m_width, m_height)); }
  // Set while a frame into this texture is recorded: reaching the pixels
  // then calls the recorder first.
  void SetRecorded(bool recorded) { m_recorded = recorded; }

  // Only the pixels of `region` changed.
  void MarkChanged(const RectInt& region);

  // For a texture whose pixels stay as they are once made (a label's
  // words): notes which rows are wholly transparent, so draws blended over
  // skip them. Kept while the pixels do not change; nullptr when not kept
  // or the pixels changed since.
  void KeepClearRows();
  const uint8_t* ClearRows() const {
    return !m_clearRows.empty() && m_clearRowsVersion == m_version ? m_clearRows.data() : nullptr;
  }
  // The pixels that may differ from what the texture held at `version`:
  // the union of the regions changed since then (a bound: past the few
  // changes remembered apart, neighbouring ones are merged), or the whole
  // texture when `version` is from before its first change.
  RectInt ChangedSince(uint64_t version) const;

 protected:
  Texture() = default;
  // False, leaving an empty (0 x 0) texture, past the limits above or when
  // the storage cannot be had.
  bool Allocate(int width, int height, Color32 fill);

  std::vector<Color32> m_pixels;
  int m_width = 0;
  int m_height = 0;
  FilterMode m_filterMode = FilterMode::Bilinear;
  TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
  uint64_t m_version = 0;

 private:
  void Reach() const {
    if (m_recorded) PixelsReached();
  }
  void PixelsReached() const;

  bool m_recorded = false;
  std::vector<uint8_t> m_clearRows;
  uint64_t m_clearRowsVersion = 0;
  // Changes with versions in [first, version], all inside `region`.
  struct Change {
    uint64_t first = 0, version = 0;
    RectInt region;
  };
  static constexpr int kRememberedChanges = 16;
  Change m_changes[kRememberedChanges];  // oldest first; together every change since the first
  int m_changeCount = 0;
};

}  // namespace Engine
