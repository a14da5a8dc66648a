/*
 * Converts colours between float channels, bytes, hue/saturation/value and HTML text. Float to
 * byte goes through ToByte, so the hex writers clamp and round exactly as Color32's constructor
 * does. Parsing runs the other way, from hex digits to Color32 and then to Color.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Engine {

static uint8_t ToByte(float v) {
  // Clamping first keeps the cast from wrapping: 1.2 gives 255 rather than 50. In range, 0.5
  // becomes 127.5 and rounds to 128.
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color::Lerp(const Color& x, const Color& y, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return x + (y - x) * t;
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
  float maxc = std::max({c.r, c.g, c.b});
  float minc = std::min({c.r, c.g, c.b});
  float delta = maxc - minc;
  v = maxc;
  s = maxc != 0 ? delta / maxc : 0;
  if (delta == 0) {
    h = 0;
    return;
  }
  // Hue is counted in sixths of the circle, with red at 0, green at 2 and blue at 4. Pure blue
  // gives 4 / 6 = 0.667. A red leaning to blue, such as (1, 0, 0.5), gives -0.5 / 6 and is wrapped
  // to about 0.917 below.
  if (maxc == c.r)
    h = (c.g - c.b) / delta;
  else if (maxc == c.g)
    h = 2.0f + (c.b - c.r) / delta;
  else
    h = 4.0f + (c.r - c.g) / delta;
  h /= 6.0f;
  if (h < 0) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  if (s == 0) return {v, v, v, 1};
  // Hue wraps around: 1.25 and -0.75 both become 0.25.
  h = h - std::floor(h);
  float hf = h * 6.0f;
  // A tiny negative hue can round to exactly 1 above, making hf 6; the modulo brings it back to
  // sector 0.
  int i = static_cast<int>(std::floor(hf)) % 6;
  float f = hf - std::floor(hf);
  // With h = 0.25 and s = v = 1, hf is 1.5, so i = 1, f = 0.5, p = 0 and q = 0.5, giving (0.5, 1,
  // 0).
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  Color out;
  switch (i) {
    case 0: out = {v, t, p, 1}; break;
    case 1: out = {q, v, p, 1}; break;
    case 2: out = {p, v, t, 1}; break;
    case 3: out = {p, q, v, 1}; break;
    case 4: out = {t, p, v, 1}; break;
    default: out = {v, p, q, 1}; break;
  }
  if (!hdr) {
    out.r = std::clamp(out.r, 0.0f, 1.0f);
    out.g = std::clamp(out.g, 0.0f, 1.0f);
    out.b = std::clamp(out.b, 0.0f, 1.0f);
  }
  return out;
}

namespace ColorUtility {

static int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Color> ParseHtmlString(std::string_view text) {
  struct Named {
    const char* name;
    Color color;
  };
  static const Named names[] = {{"red", Color::red()},     {"green", Color::green()}, {"blue", Color::blue()},
                                {"white", Color::white()}, {"black", Color::black()}, {"clear", Color::clear()}};
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    for (const auto& n : names)
      if (text == n.name) return n.color;
    return std::nullopt;
  }
  std::string_view hex = text.substr(1);
  // Checking every digit first keeps Hex's -1 out of the sums below.
  for (char c : hex)
    if (Hex(c) < 0) return std::nullopt;
  int v[4] = {255, 255, 255, 255};
  if (hex.size() == 3 || hex.size() == 4) {
    // Times 17 doubles the digit: 8 becomes 136, which is 0x88. Without a fourth digit, alpha
    // stays 255.
    for (size_t i = 0; i < hex.size(); ++i) v[i] = Hex(hex[i]) * 17;
  } else if (hex.size() == 6 || hex.size() == 8) {
    for (size_t i = 0; i < hex.size() / 2; ++i) v[i] = Hex(hex[2 * i]) * 16 + Hex(hex[2 * i + 1]);
  } else {
    return std::nullopt;
  }
  return Color(Color32(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])));
}

// On failure `out` keeps its old value.
bool TryParseHtmlString(std::string_view text, Color& out) {
  auto c = ParseHtmlString(text);
  if (c) out = *c;
  return c.has_value();
}

std::string ToHtmlStringRGB(const Color& c) {
  Color32 b(c);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", b.r, b.g, b.b);
  return buf;
}

std::string ToHtmlStringRGBA(const Color& c) {
  Color32 b(c);
  char buf[10];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b.r, b.g, b.b, b.a);
  return buf;
}

}  // namespace ColorUtility

std::ostream& operator<<(std::ostream& o, const Color& c) {
  return o << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
std::ostream& operator<<(std::ostream& o, const Color32& c) {
  // Without the int casts the stream would print the bytes as characters.
  return o << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace Engine
