#pragma once
// PaintingStrokeRecord: how a canvas's picture was made, kept beside its
// PNG as "Store/<id>.strokes" so the gallery can replay it through the real
// brush engine and end on the same pixels. It holds, in order, what reached
// the canvas's brush contexts: each line's start (brush, colour, spacing,
// scale, region flag and the seed of its own random numbers), every input
// point with its time and the line's scale then (fills grow it), the brush
// passes that ran while a line was open, clears, undos, redos, stickers
// (which picture, where, how large and turned how far), and a marker where
// each visit of the page began (a visit's history ends there).
//
// Binary, little-endian: "MFNS", version byte, then events of one type byte
// each followed by their fields (ids as zigzag varints, text as a varint
// length and bytes, numbers as raw 32-bit floats so replay is bit-exact).
// Appending reuses the buffer's reserved space: no allocation per point.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace FernHall::Games::Painting {

class PaintingStrokeRecord {
 public:
  // Resume: what came before is lost (a damaged or missing record of a saved
  // picture), so the record cannot be replayed from the starting picture.
  enum class EventType : uint8_t { Visit = 1, Begin, Point, End, Pass, Undo, Redo, Clear, Resume, Sticker };

  struct LineStart {
    std::string brush;  // the brush's name (its file's stem)
    Engine::Color color;
    float spacing = 1, scale = 1;
    bool paintRegions = false;
    uint32_t seed = 0;  // the line's own random sequence
  };
  struct Event {
    EventType type = EventType::Pass;
    int lineId = 0;        // Begin, Point, End
    float time = 0;        // Begin, Point, End, Sticker: seconds, the input point's time
    Engine::Vector2 position;  // Sticker: its centre, world units
    float scale = 1;           // Point, End: the line's scale at that point; Sticker: world units per picture pixel
    float rotation = 0;        // Sticker: degrees anticlockwise
    LineStart start;       // Begin
    std::string sticker;   // Sticker: the sticker's name
  };

  static constexpr size_t c_reserveBytes = size_t(1) << 18;
  // What a record may hold, checked as it is read: anything outside is a
  // damaged or hostile file, refused whole. An hour of steady painting
  // makes about a fifth of these events.
  static constexpr size_t c_maxBytes = size_t(8) << 20;
  static constexpr size_t c_maxEvents = size_t(1) << 19;
  static constexpr size_t c_maxOpenLines = 256;   // lines begun and not yet ended
  static constexpr float c_maxReach = 65536;      // |x|, |y| of a position: 16 times the largest page
  static constexpr float c_maxTime = 1e7f;        // seconds since the game started (115 days)
  static constexpr float c_maxStickerScale = 64;  // world units per sticker pixel
  static constexpr float c_maxRotation = 1e6f;    // degrees

  PaintingStrokeRecord();

  void AddVisit();
  void AddBegin(int lineId, const LineStart& start, float time, Engine::Vector2 position);
  void AddPoint(int lineId, float time, Engine::Vector2 position, float scale) {
    AddInput(EventType::Point, lineId, time, position, scale);
  }
  void AddEnd(int lineId, float time, Engine::Vector2 position, float scale) {
    AddInput(EventType::End, lineId, time, position, scale);
  }
  void Add(EventType marker);  // Pass, Undo, Redo, Clear, Resume
  // A sticker stamped into the drawing at the next pass.
  void AddSticker(const std::string& name, float time, Engine::Vector2 position, float scale, float rotation);

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }
  bool Empty() const { return m_bytes.size() <= kHeaderSize; }
  // Takes an earlier record (as read from its file) to append to; false,
  // keeping nothing, when it is not a whole record (`error` says why).
  bool Adopt(std::vector<uint8_t> bytes, std::string& error);

  // Every event of a record; none and `error` when it is damaged or a value
  // is out of bounds (above; spacing and scale as PaintingLineConfig's),
  // a time is not finite or goes back within a line, or too many lines are
  // open at once.
  static std::optional<std::vector<Event>> Parse(const std::vector<uint8_t>& bytes, std::string& error);

 private:
  static constexpr size_t kHeaderSize = 5;
  void AddInput(EventType type, int lineId, float time, Engine::Vector2 position, float scale);
  void Byte(uint8_t b) { m_bytes.push_back(b); }
  void Varint(int value);
  void Float(float value);
  void Text(const std::string& text);

  std::vector<uint8_t> m_bytes;
};

}  // namespace FernHall::Games::Painting
