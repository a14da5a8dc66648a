#pragma once
// Float RGBA colours (unclamped), 8-bit colours, HTML parsing and HSV conversion.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace Engine {

struct Color32;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  Color(const Color32& c);

  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr bool operator==(const Color&) const = default;

  static Color Lerp(const Color& a, const Color& b, float t);
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }

  // Hue, saturation and value each in [0, 1] for colours whose channels are in [0, 1].
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  Color32(const Color& c);  // clamped to [0, 1], then rounded
  constexpr bool operator==(const Color32&) const = default;
};

namespace ColorUtility {
// Parses "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA" (and a few colour names).
std::optional<Color> ParseHtmlString(std::string_view text);
bool TryParseHtmlString(std::string_view text, Color& out);
std::string ToHtmlStringRGB(const Color& c);
std::string ToHtmlStringRGBA(const Color& c);
}  // namespace ColorUtility

std::ostream& operator<<(std::ostream& o, const Color& c);
std::ostream& operator<<(std::ostream& o, const Color32& c);

}  // namespace Engine
