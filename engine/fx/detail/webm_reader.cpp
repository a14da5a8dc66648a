/*
 * Reads the element tree of a WebM file in one flat pass and returns the packets and times of its
 * first video track. Master elements are entered by leaving the cursor at their first child, so
 * parents and children pass through the same loop; trackEnd and clusterTime carry the little
 * context that later elements need. Blocks of all tracks are gathered first and filtered at the
 * end, once track numbers and the time scale are known. The returned frames are views into the
 * caller's bytes, which must outlive them.
 */
#include "engine/fx/detail/webm_reader.h"

#include <map>

namespace Engine::detail {

namespace {
// Element ids (with their length marker, as the format writes them).
enum : uint32_t {
  kEbml = 0x1A45DFA3,
  kSegment = 0x18538067,
  kInfo = 0x1549A966,
  kTimecodeScale = 0x2AD7B1,
  kTracks = 0x1654AE6B,
  kTrackEntry = 0xAE,
  kTrackNumber = 0xD7,
  kTrackType = 0x83,
  kCodecId = 0x86,
  kDefaultDuration = 0x23E383,
  kVideo = 0xE0,
  kPixelWidth = 0xB0,
  kPixelHeight = 0xBA,
  kCluster = 0x1F43B675,
  kTimecode = 0xE7,
  kBlockGroup = 0xA0,
  kBlock = 0xA1,
  kSimpleBlock = 0xA3,
};
// Cannot clash with a real value, since an 8-byte number carries only 56 value bits.
constexpr uint64_t kUnknownSize = ~uint64_t{0};
constexpr int kMaxSide = 4096;

// Master elements whose children are read in place; all others are skipped
// by their size or read as one value.
bool IsEntered(uint32_t id) {
  // kBlock is reached only by entering kBlockGroup, while a kSimpleBlock can lie directly in a
  // cluster. An element read from inside another master needs that master listed here.
  return id == kSegment || id == kInfo || id == kTracks || id == kTrackEntry || id == kVideo || id == kCluster ||
         id == kBlockGroup;
}

// A forward-only reader over borrowed bytes. Id and Number check the remaining length themselves;
// Skip and Take do not, so callers compare n with Left() first.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  size_t Position() const { return m_at; }
  size_t Left() const { return m_bytes.size() - m_at; }
  void Skip(size_t n) { m_at += n; }
  std::span<const uint8_t> Take(size_t n) {
    auto s = m_bytes.subspan(m_at, n);
    m_at += n;
    return s;
  }
  // An element id: 1 to 4 bytes, the leading byte's first set bit telling the length.
  bool Id(uint32_t& id) {
    if (!Left()) return false;
    // The marker stays in the id: 0x1A is 0001 1010 in binary, its first set bit is the fourth, so
    // kEbml takes 4 bytes. A lead byte below 0x10 fails.
    int length = Length(m_bytes[m_at], 4);
    if (length == 0 || Left() < static_cast<size_t>(length)) return false;
    id = 0;
    for (int i = 0; i < length; ++i) id = (id << 8) | m_bytes[m_at++];
    return true;
  }
  // A size or number: 1 to 8 bytes, the length marker removed; all value bits
  // set is "unknown" (a size running to the end of its parent).
  bool Number(uint64_t& value) {
    if (!Left()) return false;
    int length = Length(m_bytes[m_at], 8);
    if (length == 0 || Left() < static_cast<size_t>(length)) return false;
    // The mask drops the marker: 0x40 0x7F has length 2, so 0x40 & 0x3F leaves 0 and the result is
    // 127. At length 8 the mask is 0, and the other seven bytes alone decide allOnes.
    value = m_bytes[m_at++] & (0xFFu >> length);
    bool allOnes = value == (0xFFu >> length);
    for (int i = 1; i < length; ++i) {
      allOnes = allOnes && m_bytes[m_at] == 0xFF;
      value = (value << 8) | m_bytes[m_at++];
    }
    if (allOnes) value = kUnknownSize;
    return true;
  }

 private:
  static int Length(uint8_t lead, int most) {
    for (int i = 0; i < most; ++i)
      if (lead & (0x80u >> i)) return i + 1;
    return 0;
  }
  std::span<const uint8_t> m_bytes;
  size_t m_at = 0;
};

// Big-endian, of any length: an empty value gives 0, and beyond 8 bytes only the last 8 count.
uint64_t Unsigned(std::span<const uint8_t> value) {
  uint64_t v = 0;
  for (uint8_t b : value) v = (v << 8) | b;
  return v;
}

// A field the file does not give stays 0, which the checks after the loop reject for type, width
// and height; a defaultDuration of 0 makes FrameRate look elsewhere.
struct Track {
  uint64_t number = 0, type = 0, defaultDuration = 0, width = 0, height = 0;
  std::string codec;
};
struct Block {
  uint64_t track = 0;
  double time = 0;  // in timecode units
  std::span<const uint8_t> data;
};

// A block's head: its track, its time relative to the cluster and its flags.
bool ReadBlock(std::span<const uint8_t> body, double clusterTime, Block& block, std::string& error) {
  Cursor c(body);
  if (!c.Number(block.track) || c.Left() < 3) {
    error = "a block is cut short";
    return false;
  }
  auto head = c.Take(3);
  // The offset is signed, so a block may precede its cluster's time: bytes 0xFF 0xFE mean -2, and
  // a cluster at 1000 gives 998.
  block.time = clusterTime + static_cast<int16_t>((head[0] << 8) | head[1]);
  // Lacing packs several frames into one block, which would reach the decoder as a single packet.
  if (head[2] & 0x06) {
    error = "laced blocks are not supported";
    return false;
  }
  block.data = c.Take(c.Left());
  return true;
}
}  // namespace

double WebmVideo::FrameRate() const {
  // The duration is in nanoseconds, so 40000000 gives 25 frames per second. Without it the gap
  // between the first two times is used, if positive, which also avoids dividing by zero.
  if (frameDuration > 0) return 1e9 / static_cast<double>(frameDuration);
  if (times.size() >= 2 && times[1] > times[0]) return 1.0 / (times[1] - times[0]);
  return 30.0;
}

std::optional<WebmVideo> ReadWebm(std::span<const uint8_t> bytes, std::string& error) {
  Cursor c(bytes);
  uint32_t id = 0;
  uint64_t size = 0;
  // An unknown size is larger than Left() and so is refused here as well.
  if (!c.Id(id) || id != kEbml || !c.Number(size) || size > c.Left()) {
    error = "not a WebM file";
    return std::nullopt;
  }
  c.Skip(size);
  std::vector<Track> tracks;
  size_t trackEnd = 0;  // where the track entry being read ends
  std::vector<Block> blocks;
  uint64_t timecodeScale = 1000000;
  double clusterTime = 0;
  while (c.Left()) {
    const size_t start = c.Position();
    if (!c.Id(id) || !c.Number(size)) break;  // cut short: keep what was read
    if (IsEntered(id)) {
      if (id == kTrackEntry) {
        tracks.emplace_back();
        // The cursor already stands on the entry's first child, so adding the size gives the end.
        // An unknown or overlong size lets the entry run to the end of the file.
        trackEnd = size == kUnknownSize || size > c.Left() ? bytes.size() : c.Position() + size;
      }
      continue;
    }
    if (size == kUnknownSize || size > c.Left()) break;
    auto value = c.Take(size);
    // A value belongs to the latest track entry only if it starts before that entry's end. The
    // pointer is taken afresh each time because emplace_back may move the tracks.
    Track* track = !tracks.empty() && start < trackEnd ? &tracks.back() : nullptr;
    switch (id) {
      case kTimecodeScale: timecodeScale = Unsigned(value); break;
      case kTimecode: clusterTime = static_cast<double>(Unsigned(value)); break;
      case kSimpleBlock:
      case kBlock: {
        Block block;
        if (!ReadBlock(value, clusterTime, block, error)) return std::nullopt;
        // The limit counts blocks of every track, not just the video's, and is checked before the
        // list grows.
        if (blocks.size() >= kMaxWebmFrames) {
          error = "more than " + std::to_string(kMaxWebmFrames) + " frames";
          return std::nullopt;
        }
        blocks.push_back(block);
        break;
      }
      default:
        if (!track) break;
        if (id == kTrackNumber) track->number = Unsigned(value);
        if (id == kTrackType) track->type = Unsigned(value);
        if (id == kCodecId) track->codec.assign(value.begin(), value.end());
        if (id == kDefaultDuration) track->defaultDuration = Unsigned(value);
        if (id == kPixelWidth) track->width = Unsigned(value);
        if (id == kPixelHeight) track->height = Unsigned(value);
        break;
    }
  }
  const Track* video = nullptr;
  for (const Track& t : tracks)
    if (t.type == 1 && !video) video = &t;
  if (!video) {
    error = "no video track";
    return std::nullopt;
  }
  WebmVideo out;
  if (video->codec == "V_VP9") {
    out.codec = WebmVideo::Codec::Vp9;
  } else if (video->codec == "V_VP8") {
    out.codec = WebmVideo::Codec::Vp8;
  } else {
    error = "unsupported video codec '" + video->codec + "' (VP8 and VP9 are)";
    return std::nullopt;
  }
  // Compared as 64-bit values, so a huge size cannot wrap when cast to int below.
  if (video->width == 0 || video->height == 0 || video->width > kMaxSide || video->height > kMaxSide) {
    error = "unsupported frame size " + std::to_string(video->width) + "x" + std::to_string(video->height);
    return std::nullopt;
  }
  out.width = static_cast<int>(video->width);
  out.height = static_cast<int>(video->height);
  out.frameDuration = video->defaultDuration;
  for (const Block& b : blocks) {
    if (b.track != video->number) continue;
    out.frames.push_back(b.data);
    // The scale is nanoseconds per unit: at the default 1000000, a time of 40 becomes 0.04
    // seconds. Each time is pushed with its frame, so the two lists share an index.
    out.times.push_back(b.time * static_cast<double>(timecodeScale) / 1e9);
  }
  if (out.frames.empty()) {
    error = "no video frames";
    return std::nullopt;
  }
  return out;
}

}  // namespace Engine::detail
