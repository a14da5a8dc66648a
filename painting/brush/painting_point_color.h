#pragma once
// PaintingPointColor: a point's colour, kept in RGB and HSV form at once so
// filters can change hue, saturation or value directly. Owned by its point;
// copies copy the values, never the object.
#include "engine/math/color.h"

namespace FernHall::Games::Painting::Tools {

class PaintingPointColor {
 public:
  // A new colour set through Color to opaque white (H 0, S 0, V 1).
  static PaintingPointColor White();

  Engine::Color Color() const { return {_r, _g, _b, _alpha}; }
  // Stores all four channels, then recomputes H, S, V from R, G, B.
  void SetColor(const Engine::Color& c);

  float Alpha() const { return _alpha; }
  void SetAlpha(float a) { _alpha = a; }  // never converts

  float R() const { return _r; }
  float G() const { return _g; }
  float B() const { return _b; }
  // A differing value is stored and H, S, V recomputed; an equal one changes nothing.
  void SetR(float r);
  void SetG(float g);
  void SetB(float b);

  float H() const { return _h; }  // fraction of a full turn
  float S() const { return _s; }
  float V() const { return _v; }
  // A differing value is stored and R, G, B recomputed (unclamped, alpha kept).
  void SetH(float h);
  void SetS(float s);
  void SetV(float v);

  void ForceUpdateHSVBaseOnRGB() { UpdateHSV(); }
  void CopyFrom(const PaintingPointColor& anotherColor) { *this = anotherColor; }
  // R = G = B = alpha = V = 1, H = S = 0, without conversion.
  void SetSelfWhite() {
    _r = _g = _b = _alpha = _v = 1;
    _h = _s = 0;
  }

  // Authored colours store only alpha and RGB; this is the form a loader
  // fills before recomputing HSV.
  void SetStoredRGBA(float r, float g, float b, float a) {
    _r = r;
    _g = g;
    _b = b;
    _alpha = a;
  }

 private:
  PaintingPointColor() = default;
  void UpdateHSV();
  void UpdateRGB();

  float _alpha = 1, _r = 1, _g = 1, _b = 1;
  float _h = 0.5f, _s = 0.97f, _v = 0.97f;
};

}  // namespace FernHall::Games::Painting::Tools
