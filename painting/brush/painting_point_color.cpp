#include "painting/brush/painting_point_color.h"

#include <cmath>

namespace FernHall::Games::Painting::Tools {

PaintingPointColor PaintingPointColor::White() {
  PaintingPointColor c;
  c.SetColor({1, 1, 1, 1});
  return c;
}

void PaintingPointColor::SetColor(const Engine::Color& c) {
  _r = c.r;
  _g = c.g;
  _b = c.b;
  _alpha = c.a;
  UpdateHSV();
}

void PaintingPointColor::SetR(float r) {
  if (r == _r) return;
  _r = r;
  UpdateHSV();
}
void PaintingPointColor::SetG(float g) {
  if (g == _g) return;
  _g = g;
  UpdateHSV();
}
void PaintingPointColor::SetB(float b) {
  if (b == _b) return;
  _b = b;
  UpdateHSV();
}
void PaintingPointColor::SetH(float h) {
  if (h == _h) return;
  _h = h;
  UpdateRGB();
}
void PaintingPointColor::SetS(float s) {
  if (s == _s) return;
  _s = s;
  UpdateRGB();
}
void PaintingPointColor::SetV(float v) {
  if (v == _v) return;
  _v = v;
  UpdateRGB();
}

// Hexcone model (V = max, S = (max - min) / max, H = 0 for greys), the
// engine's own conversion.
void PaintingPointColor::UpdateHSV() { Engine::Color::RGBToHSV({_r, _g, _b, _alpha}, _h, _s, _v); }

// Hue outside 0..1 wraps round the colour wheel; V and S are not clamped,
// so a value above 1 yields channels above 1.
void PaintingPointColor::UpdateRGB() {
  if (_s == 0) {
    _r = _g = _b = _v;
    return;
  }
  float h = _h - std::floor(_h);
  if (!std::isfinite(h)) h = 0;
  float hf = h * 6.0f;
  int i = static_cast<int>(hf);
  if (i > 5) i = 5;
  float f = hf - static_cast<float>(i);
  float p = _v * (1 - _s), q = _v * (1 - _s * f), t = _v * (1 - _s * (1 - f));
  switch (i) {
    case 0: _r = _v; _g = t; _b = p; break;
    case 1: _r = q; _g = _v; _b = p; break;
    case 2: _r = p; _g = _v; _b = t; break;
    case 3: _r = p; _g = q; _b = _v; break;
    case 4: _r = t; _g = p; _b = _v; break;
    default: _r = _v; _g = p; _b = q; break;
  }
}

}  // namespace FernHall::Games::Painting::Tools
