/*
 * Writes a canvas's painting events into one growing byte buffer and turns such a buffer back into
 * a list of events. The Add methods append a type byte and its fields and check nothing; limits
 * are enforced in Parse, where Reader takes the fields off, CheckValues bounds them and OpenLines
 * follows the lines from event to event. Adopt runs Parse over an earlier record before appending
 * to it. Writer and reader share no table of fields, so a change in one Add method needs the same
 * change in Parse.
 */
#include "painting/canvas/painting_stroke_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "painting/brush/painting_line_config.h"

namespace FernHall::Games::Painting {

namespace {

constexpr uint8_t kMagic[4] = {'M', 'F', 'N', 'S'};
// Parse takes this number alone, so raising it refuses records already saved unless Parse learns
// to read both layouts.
constexpr uint8_t kVersion = 1;

// Reads fields off a record, remembering the first thing that was wrong.
struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  std::string error;

  // Keeps the first message, since later ones would only follow from it. Returning false lets a
  // reader fail and leave in one statement.
  bool Fail(const std::string& what) {
    if (error.empty()) error = what + " at byte " + std::to_string(at);
    return false;
  }
  bool Byte(uint8_t& out) {
    if (at >= bytes.size()) return Fail("the record ends inside an event");
    out = bytes[at++];
    return true;
  }
  bool Varint(int& out) {
    uint32_t v = 0;
    // Shifts of 0, 7, 14, 21 and 28 allow five bytes, enough for 32 bits; a fifth byte that still
    // has its high bit set is refused.
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      v |= uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        // Undoes the zigzag: the low bit is the sign and the rest the magnitude. 5 gives 2 ^
        // 0xFFFFFFFF, which is -3.
        out = int((v >> 1) ^ (~(v & 1) + 1));
        return true;
      }
    }
    return Fail("a number is too long");
  }
  bool Float(float& out) {
    // The subtraction is unsigned and would wrap to a huge count if `at` were past the end, which
    // the second test catches.
    if (bytes.size() - at < 4 || at > bytes.size()) return Fail("the record ends inside a number");
    uint32_t v = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                 uint32_t(bytes[at + 3]) << 24;
    at += 4;
    std::memcpy(&out, &v, 4);
    return true;
  }
  bool Text(std::string& out) {
    int n = 0;
    if (!Varint(n)) return false;
    // The length is checked before anything is copied, so a damaged one can neither read past the
    // buffer nor ask for a huge string.
    if (n < 0 || n > 256 || size_t(n) > bytes.size() - at) return Fail("a name has a bad length");
    out.assign(reinterpret_cast<const char*>(bytes.data() + at), size_t(n));
    at += size_t(n);
    return true;
  }
  bool Point(PaintingStrokeRecord::Event& e) {
    return Varint(e.lineId) && Float(e.time) && Float(e.position.x) && Float(e.position.y);
  }
};

using Limits = PaintingStrokeRecord;
using Tools::PaintingLineConfig;

// The bounds of one event's values; false with the reason in `r`.
bool CheckValues(Reader& r, const PaintingStrokeRecord::Event& e, size_t start) {
  using Type = PaintingStrokeRecord::EventType;
  // Written as a test for being inside, so NaN, which fails every comparison, is refused along
  // with the infinities. Moving `at` back to `start` makes the message name the event's first
  // byte, not the one after it.
  const auto within = [&](float v, float lo, float hi, const char* what) {
    if (v >= lo && v <= hi) return true;
    r.at = start;
    return r.Fail(std::string(what) + " " + std::to_string(v) + " is out of bounds");
  };
  if (e.type != Type::Begin && e.type != Type::Point && e.type != Type::End && e.type != Type::Sticker) return true;
  if (!within(e.time, 0, Limits::c_maxTime, "a time") ||
      !within(e.position.x, -Limits::c_maxReach, Limits::c_maxReach, "a position") ||
      !within(e.position.y, -Limits::c_maxReach, Limits::c_maxReach, "a position"))
    return false;
  switch (e.type) {
    case Type::Begin: {
      const Engine::Color& c = e.start.color;
      constexpr float slack = 1e-3f;  // colours made from HSV may stray a rounding step outside
      return within(c.r, -slack, 1 + slack, "a colour") && within(c.g, -slack, 1 + slack, "a colour") &&
             within(c.b, -slack, 1 + slack, "a colour") && within(c.a, -slack, 1 + slack, "a colour") &&
             within(e.start.spacing, PaintingLineConfig::c_minSpacing, PaintingLineConfig::c_maxSpacing, "a spacing") &&
             within(e.start.scale, 0, PaintingLineConfig::c_maxScale, "a scale");
    }
    case Type::Point:
    case Type::End: return within(e.scale, 0, PaintingLineConfig::c_maxScale, "a scale");
    default:  // Sticker
      // Unlike a line's scale, a sticker's may not be zero.
      return within(e.scale, 1e-6f, Limits::c_maxStickerScale, "a sticker's scale") &&
             within(e.rotation, -Limits::c_maxRotation, Limits::c_maxRotation, "a sticker's rotation");
  }
}

// The lines open at a point of the record, with the time each last reached:
// a line's times may not go back, and only so many lines are open at once.
// A game run begins with a visit, which starts the count afresh.
struct OpenLines {
  std::vector<std::pair<int, float>> lines;

  bool Take(Reader& r, const PaintingStrokeRecord::Event& e, size_t start) {
    using Type = PaintingStrokeRecord::EventType;
    auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == e.lineId; });
    switch (e.type) {
      case Type::Visit:
      case Type::Resume: lines.clear(); return true;
      case Type::Begin:
        if (line != lines.end()) {  // begun again while open: the canvas ends it
          lines.erase(line);
          return true;
        }
        // Tested before adding, so 256 lines may be open and the 257th Begin fails.
        if (lines.size() >= Limits::c_maxOpenLines) {
          r.at = start;
          return r.Fail("more than " + std::to_string(Limits::c_maxOpenLines) + " lines are open at once");
        }
        lines.emplace_back(e.lineId, e.time);
        return true;
      case Type::Point:
      case Type::End:
        if (line == lines.end()) return true;  // not open: the replay leaves it out
        if (e.time < line->second) {
          r.at = start;
          return r.Fail("a time goes back within line " + std::to_string(e.lineId));
        }
        line->second = e.time;
        if (e.type == Type::End) lines.erase(line);
        return true;
      default: return true;
    }
  }
};

}  // namespace

// The header goes in at once, so the buffer starts at exactly kHeaderSize bytes, the size Empty()
// compares with.
PaintingStrokeRecord::PaintingStrokeRecord() {
  m_bytes.reserve(c_reserveBytes);
  m_bytes.insert(m_bytes.end(), std::begin(kMagic), std::end(kMagic));
  m_bytes.push_back(kVersion);
}

// Zigzag keeps small negative ids short: -3 becomes 5, one byte. 300 becomes 600, written as D8
// 04: the low seven bits with the continue bit, then 4.
void PaintingStrokeRecord::Varint(int value) {
  uint32_t v = (uint32_t(value) << 1) ^ uint32_t(value >> 31);
  while (v >= 0x80) {
    Byte(uint8_t(v | 0x80));
    v >>= 7;
  }
  Byte(uint8_t(v));
}

void PaintingStrokeRecord::Float(float value) {
  uint32_t v;
  std::memcpy(&v, &value, 4);
  for (int i = 0; i < 4; ++i) Byte(uint8_t(v >> (8 * i)));
}

// The name must be at most 256 bytes, the longest the reader's Text accepts.
void PaintingStrokeRecord::Text(const std::string& text) {
  Varint(int(text.size()));
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void PaintingStrokeRecord::AddVisit() { Byte(uint8_t(EventType::Visit)); }

void PaintingStrokeRecord::AddBegin(int lineId, const LineStart& start, float time, Engine::Vector2 position) {
  Byte(uint8_t(EventType::Begin));
  Varint(lineId);
  Float(time);
  Float(position.x);
  Float(position.y);
  Text(start.brush);
  Float(start.color.r);
  Float(start.color.g);
  Float(start.color.b);
  Float(start.color.a);
  Float(start.spacing);
  Float(start.scale);
  Byte(start.paintRegions ? 1 : 0);
  // The seed's bits are stored unchanged in a float's four bytes, and Parse casts them back. They
  // are not a measured value, so CheckValues leaves them alone.
  Float(std::bit_cast<float>(start.seed));
}

// An id from -64 to 63 takes one byte, making the event 18 bytes; the reserved space holds over
// 14,000 of them.
void PaintingStrokeRecord::AddInput(EventType type, int lineId, float time, Engine::Vector2 position, float scale) {
  Byte(uint8_t(type));
  Varint(lineId);
  Float(time);
  Float(position.x);
  Float(position.y);
  Float(scale);
}

// For types without fields only: after any other type byte, Parse would read the following events
// as its fields.
void PaintingStrokeRecord::Add(EventType marker) { Byte(uint8_t(marker)); }

// The name comes first and there is no line id, so Parse reads this event without Reader::Point.
void PaintingStrokeRecord::AddSticker(const std::string& name, float time, Engine::Vector2 position, float scale,
                                      float rotation) {
  Byte(uint8_t(EventType::Sticker));
  Text(name);
  Float(time);
  Float(position.x);
  Float(position.y);
  Float(scale);
  Float(rotation);
}

// On success the adopted bytes replace whatever this record held, so call it before adding events.
// Room for c_reserveBytes more is reserved past the adopted ones.
bool PaintingStrokeRecord::Adopt(std::vector<uint8_t> bytes, std::string& error) {
  if (!Parse(bytes, error)) return false;
  if (bytes.capacity() < c_reserveBytes + bytes.size()) bytes.reserve(c_reserveBytes + bytes.size());
  m_bytes = std::move(bytes);
  return true;
}

std::optional<std::vector<PaintingStrokeRecord::Event>> PaintingStrokeRecord::Parse(const std::vector<uint8_t>& bytes,
                                                                                     std::string& error) {
  // The size test must come first, as the magic and version are read straight from the buffer. A
  // header with nothing after it is valid and gives an empty list.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "it is not a stroke record";
    return std::nullopt;
  }
  if (bytes[4] != kVersion) {
    error = "its version " + std::to_string(bytes[4]) + " is unknown";
    return std::nullopt;
  }
  if (bytes.size() > c_maxBytes) {
    error = "it is larger than " + std::to_string(c_maxBytes) + " bytes";
    return std::nullopt;
  }
  Reader r{bytes, kHeaderSize, {}};
  OpenLines open;
  std::vector<Event> events;
  while (r.at < bytes.size()) {
    // Markers take one byte each, so the byte limit alone would still let in millions of events,
    // each far larger in memory.
    if (events.size() >= c_maxEvents) {
      error = "it holds more than " + std::to_string(c_maxEvents) + " events";
      return std::nullopt;
    }
    const size_t start = r.at;
    Event e;
    uint8_t type = 0;
    r.Byte(type);
    e.type = EventType(type);
    bool ok = true;
    switch (e.type) {
      case EventType::Begin: {
        uint8_t regions = 0;
        float seed = 0;
        ok = r.Point(e) && r.Text(e.start.brush) && r.Float(e.start.color.r) && r.Float(e.start.color.g) &&
             r.Float(e.start.color.b) && r.Float(e.start.color.a) && r.Float(e.start.spacing) &&
             r.Float(e.start.scale) && r.Byte(regions) && r.Float(seed);
        e.start.paintRegions = regions != 0;
        e.start.seed = std::bit_cast<uint32_t>(seed);
        break;
      }
      case EventType::Point:
      case EventType::End:
        ok = r.Point(e) && r.Float(e.scale);
        break;
      case EventType::Sticker:
        ok = r.Text(e.sticker) && r.Float(e.time) && r.Float(e.position.x) && r.Float(e.position.y) &&
             r.Float(e.scale) && r.Float(e.rotation);
        break;
      case EventType::Visit:
      case EventType::Pass:
      case EventType::Undo:
      case EventType::Redo:
      case EventType::Clear:
      case EventType::Resume:
        break;
      default:
        // Steps back over the type byte, so the message gives its own position.
        --r.at;
        ok = r.Fail("unknown event " + std::to_string(type));
    }
    // The order matters: CheckValues has refused NaN times before Take compares them, and neither
    // sees an event whose fields were cut short.
    if (!ok || !CheckValues(r, e, start) || !open.Take(r, e, start)) {
      error = r.error;
      return std::nullopt;
    }
    events.push_back(std::move(e));
  }
  return events;
}

}  // namespace FernHall::Games::Painting
