#include "engine/render/detail/retained_cover.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/render/shader.h"

namespace Engine::detail {

namespace {

constexpr int kTile = kRetainedTile;
constexpr int kBlock = 8;  // texels per side of one cell of the opacity map

// Which 8x8 blocks of a texture are wholly opaque, kept per texture until
// its pixels change. Only the main thread asks (at the end of a frame).
struct Opacity {
  uint64_t version = 0;
  int cols = 0, rows = 0;
  std::vector<uint8_t> opaque;
};

const Opacity& OpacityOf(const BoundTexture& t) {
  static std::map<std::pair<const Color32*, int64_t>, Opacity> cache;
  const uint64_t version = t.source ? t.sourceVersion : 0;
  const auto key = std::make_pair(t.pixels, int64_t(t.width) << 32 | uint32_t(t.height));
  auto found = cache.find(key);
  if (found != cache.end() && found->second.version == version) return found->second;
  if (cache.size() > 64) cache.clear();  // textures come and go: start afresh now and then
  Opacity& o = cache[key];
  o.version = version;
  o.cols = (t.width + kBlock - 1) / kBlock;
  o.rows = (t.height + kBlock - 1) / kBlock;
  o.opaque.assign(size_t(o.cols) * size_t(o.rows), 1);
  for (int y = 0; y < t.height; ++y) {
    const Color32* row = t.pixels + size_t(y) * size_t(t.width);
    uint8_t* cells = o.opaque.data() + size_t(y / kBlock) * size_t(o.cols);
    for (int x = 0; x < t.width; ++x)
      if (row[x].a != 255) cells[x / kBlock] = 0;
  }
  return o;
}

// Whether every texel of [x0, x1] x [y0, y1] is opaque (false outside the texture).
bool Opaque(const BoundTexture& t, int x0, int y0, int x1, int y1) {
  if (x0 < 0 || y0 < 0 || x1 >= t.width || y1 >= t.height || x0 > x1 || y0 > y1) return false;
  if (t.uniform) return t.uniformColor.a == 255;
  const Opacity& o = OpacityOf(t);
  for (int by = y0 / kBlock; by <= y1 / kBlock; ++by)
    for (int bx = x0 / kBlock; bx <= x1 / kBlock; ++bx)
      if (!o.opaque[size_t(by) * size_t(o.cols) + size_t(bx)]) return false;
  return true;
}

// One texture axis along one target axis: texel = a + b * pixel centre.
struct Axis {
  float a, b;
  // The taps of pixels [p0, p1), with a texel to spare for rounding.
  void Taps(int p0, int p1, int& lo, int& hi) const {
    float c0 = a + b * (float(p0) + 0.5f), c1 = a + b * (float(p1) - 0.5f);
    lo = int(std::floor(std::min(c0, c1))) - 1;
    hi = int(std::floor(std::max(c0, c1))) + 2;
  }
};

}  // namespace

void AddCoveredTiles(const Frame& f, const Item& item, std::vector<RectInt>& out) {
  if (item.kind != Item::Kind::Polygons || item.clipped || !item.shader->CoversWhereTexelsOpaque(item.bindings)) return;
  const BoundTexture& t = item.bindings.textures[0];
  const RasterVertex* v = f.Vertices(item);
  for (uint32_t i = 0; i < item.vertexCount; ++i)
    if (v[i].color.a < 1) return;
  const float half = t.filter == FilterMode::Point ? 0.0f : 0.5f;
  for (uint32_t p = 0; p < item.polygonCount; ++p, v += f.polygons.counts[item.firstPolygon + p - 1]) {
    if (f.polygons.counts[item.firstPolygon + p] != 4) continue;
    // An axis-aligned rectangle whose u follows x and v follows y.
    float xa = v[0].x, xb = v[0].x, ya = v[0].y, yb = v[0].y;
    for (int k = 1; k < 4; ++k)
      xa = std::min(xa, v[k].x), xb = std::max(xb, v[k].x), ya = std::min(ya, v[k].y), yb = std::max(yb, v[k].y);
    const RasterVertex *left = nullptr, *right = nullptr, *bottom = nullptr, *top = nullptr;
    bool rectangle = xa < xb && ya < yb;
    for (int k = 0; rectangle && k < 4; ++k) {
      const RasterVertex& q = v[k];
      rectangle = (q.x == xa || q.x == xb) && (q.y == ya || q.y == yb);
      for (int m = 0; rectangle && m < 4; ++m) {
        if (v[m].x == q.x && v[m].uv[0].x != q.uv[0].x) rectangle = false;
        if (v[m].y == q.y && v[m].uv[0].y != q.uv[0].y) rectangle = false;
      }
      (q.x == xa ? left : right) = &q;
      (q.y == ya ? bottom : top) = &q;
    }
    if (!rectangle || !left || !right || !bottom || !top) continue;
    // Texel coordinates (bilinear taps start half a texel lower) per pixel centre.
    const float su = t.scale.x * float(t.width), sv = t.scale.y * float(t.height);
    const float bu = (right->uv[0].x - left->uv[0].x) * su / (xb - xa);
    const float bv = (top->uv[0].y - bottom->uv[0].y) * sv / (yb - ya);
    const Axis ax{(left->uv[0].x * t.scale.x + t.offset.x) * float(t.width) - half - bu * xa, bu};
    const Axis ay{(bottom->uv[0].y * t.scale.y + t.offset.y) * float(t.height) - half - bv * ya, bv};
    // Pixels whose centres are surely inside, cut to whole tiles (a tile at
    // the target's edge is whole when the rectangle reaches the edge).
    const int px0 = std::max(0, int(std::ceil(xa))), py0 = std::max(0, int(std::ceil(ya)));
    const int px1 = std::min(f.width, int(std::floor(xb))), py1 = std::min(f.height, int(std::floor(yb)));
    const int tx0 = (px0 + kTile - 1) / kTile, ty0 = (py0 + kTile - 1) / kTile;
    const int tx1 = px1 >= f.width ? (f.width + kTile - 1) / kTile : px1 / kTile;
    const int ty1 = py1 >= f.height ? (f.height + kTile - 1) / kTile : py1 / kTile;
    for (int ty = ty0; ty < ty1; ++ty)
      for (int tx = tx0; tx < tx1; ++tx) {
        const RectInt tile(tx * kTile, ty * kTile, std::min(kTile, f.width - tx * kTile),
                           std::min(kTile, f.height - ty * kTile));
        int u0, u1, w0, w1;
        ax.Taps(tile.x, tile.xMax(), u0, u1);
        ay.Taps(tile.y, tile.yMax(), w0, w1);
        if (Opaque(t, u0, w0, u1, w1)) out.push_back(tile);
      }
  }
}

}  // namespace Engine::detail
