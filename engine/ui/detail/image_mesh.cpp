#include "engine/ui/detail/image_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

void UiMesh::AddQuad(const Rect& pos, const Rect& uv, Color32 color) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({{pos.xMin(), pos.yMin(), 0}, {uv.xMin(), uv.yMin()}, color});
  vertices.push_back({{pos.xMin(), pos.yMax(), 0}, {uv.xMin(), uv.yMax()}, color});
  vertices.push_back({{pos.xMax(), pos.yMax(), 0}, {uv.xMax(), uv.yMax()}, color});
  vertices.push_back({{pos.xMax(), pos.yMin(), 0}, {uv.xMax(), uv.yMin()}, color});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMesh::AddFan(const std::vector<Vector2>& positions, const std::vector<Vector2>& uvs, Color32 color) {
  if (positions.size() < 3) return;
  auto base = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < positions.size(); ++i) vertices.push_back({positions[i], uvs[i], color});
  for (uint32_t i = 1; i + 1 < positions.size(); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

float UiMesh::Area() const {
  float area = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vector3 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
            c = vertices[indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

namespace detail {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

Vector2 Lerp2(const Rect& r, Vector2 t) { return {r.x + r.width * t.x, r.y + r.height * t.y}; }

// Where a ray from `c` (inside or on the unit square) along angle `a` leaves the square.
Vector2 ExitPoint(Vector2 c, float a) {
  Vector2 d{std::cos(a), std::sin(a)};
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  Vector2 p = c + d * t;
  return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// The part of the unit square swept from angle `start` by `sweep` radians
// (negative: clockwise) around `c`, as a fan around `c`.
std::vector<Vector2> Sector(Vector2 c, float start, float sweep) {
  std::vector<std::pair<float, Vector2>> corners;
  for (Vector2 k : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    Vector2 d = k - c;
    if (d.SqrMagnitude() < 1e-10f) continue;  // the centre itself
    float a = std::atan2(d.y, d.x);
    float rel = sweep < 0 ? start - a : a - start;
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    if (rel > 1e-5f && rel < std::abs(sweep) - 1e-5f) corners.emplace_back(rel, k);
  }
  std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Vector2> fan{c, ExitPoint(c, start)};
  for (auto& [rel, k] : corners) fan.push_back(k);
  fan.push_back(ExitPoint(c, start + sweep));
  return fan;
}
}  // namespace

void BuildSimple(UiMesh& mesh, const Rect& rect, const Rect& uv, Color32 color) { mesh.AddQuad(rect, uv, color); }

void BuildSliced(UiMesh& mesh, const Rect& rect, const Rect& uv, Borders b, Borders ub, bool fillCenter,
                 Color32 color) {
  // Borders larger than the rectangle shrink in proportion, so opposite borders never overlap.
  float sx = b.left + b.right > rect.width && b.left + b.right > 0 ? rect.width / (b.left + b.right) : 1;
  float sy = b.bottom + b.top > rect.height && b.bottom + b.top > 0 ? rect.height / (b.bottom + b.top) : 1;
  float xs[4] = {rect.xMin(), rect.xMin() + b.left * sx, rect.xMax() - b.right * sx, rect.xMax()};
  float ys[4] = {rect.yMin(), rect.yMin() + b.bottom * sy, rect.yMax() - b.top * sy, rect.yMax()};
  float us[4] = {uv.xMin(), uv.xMin() + ub.left, uv.xMax() - ub.right, uv.xMax()};
  float vs[4] = {uv.yMin(), uv.yMin() + ub.bottom, uv.yMax() - ub.top, uv.yMax()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      mesh.AddQuad(Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                   Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), color);
    }
}

void BuildFilled(UiMesh& mesh, const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
                 bool clockwise, Color32 color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    // The filled part of the unit square, then mapped to position and texture.
    Rect part = method == FillMethod::Horizontal ? (origin == 1 ? Rect(1 - amount, 0, amount, 1) : Rect(0, 0, amount, 1))
                                                 : (origin == 1 ? Rect(0, 1 - amount, 1, amount) : Rect(0, 0, 1, amount));
    Vector2 p0 = Lerp2(rect, part.min()), p1 = Lerp2(rect, part.max());
    Vector2 t0 = Lerp2(uv, part.min()), t1 = Lerp2(uv, part.max());
    mesh.AddQuad(Rect::MinMaxRect(p0.x, p0.y, p1.x, p1.y), Rect::MinMaxRect(t0.x, t0.y, t1.x, t1.y), color);
    return;
  }
  // Radial fills sweep from an edge around a centre, in the unit square so a
  // half fill of a wide image still cuts through its corners.
  Vector2 centre;
  float start = 0, span = 0;
  float dir = clockwise ? -1.0f : 1.0f;
  if (method == FillMethod::Radial90) {
    static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The edge running up (or down) from the corner, turning towards the other edge.
    static const float cw[4] = {kPi / 2, 0, -kPi / 2, kPi};
    static const float ccw[4] = {0, -kPi / 2, kPi, kPi / 2};
    centre = corners[origin & 3];
    start = clockwise ? cw[origin & 3] : ccw[origin & 3];
    span = kPi / 2;
  } else if (method == FillMethod::Radial180) {
    static const Vector2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float cw[4] = {kPi, kPi / 2, 0, -kPi / 2};
    centre = mids[origin & 3];
    start = clockwise ? cw[origin & 3] : cw[origin & 3] + kPi;
    span = kPi;
  } else {
    // Start pointing at the origin edge: bottom, right, top, left.
    static const float toward[4] = {-kPi / 2, 0, kPi / 2, kPi};
    centre = {0.5f, 0.5f};
    start = toward[origin & 3];
    span = 2 * kPi;
  }
  std::vector<Vector2> fan = Sector(centre, start, dir * span * amount);
  std::vector<Vector2> pos, tex;
  for (Vector2 f : fan) {
    pos.push_back(Lerp2(rect, f));
    tex.push_back(Lerp2(uv, f));
  }
  mesh.AddFan(pos, tex, color);
}

}  // namespace detail
}  // namespace Engine
