/*
 * Appends brush events to a byte buffer and turns such a buffer back into events. Each Add call
 * writes a type byte and then its fields. Parse walks the same layout through Reader, so the field
 * order in both must change together, along with the version byte. Adopt uses Parse to check an
 * earlier record before appending continues after it.
 */
#include "painting/canvas/painting_stroke_record.h"

#include <bit>
#include <cstring>

namespace FernHall::Games::Painting {

namespace {

constexpr uint8_t kMagic[4] = {'M', 'F', 'N', 'S'};
constexpr uint8_t kVersion = 1;

// Reads fields off a record, remembering the first thing that was wrong.
struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  std::string error;

  // Keeps only the first error and returns false, so reads chained with && stop there and the
  // message names the original position.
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
    // Five groups of seven bits cover 32 bits, so a fifth byte that still has its high bit set is
    // an error. Bytes AC 02 give 44 + 256 = 300, which is even and decodes to 150; an odd value
    // such as 3 decodes to -2.
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      v |= uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        out = int((v >> 1) ^ (~(v & 1) + 1));
        return true;
      }
    }
    return Fail("a number is too long");
  }
  bool Float(float& out) {
    // The subtraction cannot wrap, because each read moves `at` forward only after checking that
    // the bytes are there.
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
    // Checked before the text is copied, so a damaged length can neither read past the end nor ask
    // for a huge string.
    if (n < 0 || n > 256 || size_t(n) > bytes.size() - at) return Fail("a name has a bad length");
    out.assign(reinterpret_cast<const char*>(bytes.data() + at), size_t(n));
    at += size_t(n);
    return true;
  }
  bool Point(PaintingStrokeRecord::Event& e) {
    return Varint(e.lineId) && Float(e.time) && Float(e.position.x) && Float(e.position.y);
  }
};

}  // namespace

PaintingStrokeRecord::PaintingStrokeRecord() {
  m_bytes.reserve(c_reserveBytes);
  // Four magic bytes and the version make up kHeaderSize, which is why a new record counts as
  // Empty.
  m_bytes.insert(m_bytes.end(), std::begin(kMagic), std::end(kMagic));
  m_bytes.push_back(kVersion);
}

void PaintingStrokeRecord::Varint(int value) {
  // Zigzag keeps small negative ids short: -1 becomes 1 and takes one byte, while 150 becomes 300
  // and is written as AC 02.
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
  // The seed's 32 bits travel as a float to share the four-byte path; Parse casts them back, and
  // the value as a float means nothing.
  Float(std::bit_cast<float>(start.seed));
}

void PaintingStrokeRecord::AddInput(EventType type, int lineId, float time, Engine::Vector2 position, float scale) {
  Byte(uint8_t(type));
  Varint(lineId);
  Float(time);
  Float(position.x);
  Float(position.y);
  Float(scale);
}

void PaintingStrokeRecord::Add(EventType marker) { Byte(uint8_t(marker)); }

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

bool PaintingStrokeRecord::Adopt(std::vector<uint8_t> bytes, std::string& error) {
  // Parsed only as a check, before m_bytes is touched, so a bad record leaves the current one
  // unchanged.
  if (!Parse(bytes, error)) return false;
  // Leaves at least c_reserveBytes (262144) free behind the adopted events, so later appends do
  // not reallocate straight away.
  if (bytes.capacity() < c_reserveBytes + bytes.size()) bytes.reserve(c_reserveBytes + bytes.size());
  m_bytes = std::move(bytes);
  return true;
}

std::optional<std::vector<PaintingStrokeRecord::Event>> PaintingStrokeRecord::Parse(const std::vector<uint8_t>& bytes,
                                                                                     std::string& error) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "it is not a stroke record";
    return std::nullopt;
  }
  if (bytes[4] != kVersion) {
    error = "its version " + std::to_string(bytes[4]) + " is unknown";
    return std::nullopt;
  }
  Reader r{bytes, kHeaderSize, {}};
  std::vector<Event> events;
  while (r.at < bytes.size()) {
    Event e;
    uint8_t type = 0;
    // The loop condition guarantees this byte, so the result needs no check.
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
        // Steps back onto the type byte so the error gives its position: a bad first event is
        // reported at byte 5.
        --r.at;
        ok = r.Fail("unknown event " + std::to_string(type));
    }
    if (!ok) {
      // One bad event discards those already read, so a caller never gets part of a record.
      error = r.error;
      return std::nullopt;
    }
    events.push_back(std::move(e));
  }
  return events;
}

}  // namespace FernHall::Games::Painting
