/*
 * Checks that AudioClip turns WAV and Ogg input into float samples, or gives no clip and a reason.
 * The decode tests build WAV bytes in memory with Wav() and pass them to Decode, so each header
 * field can be set wrong on its own. The file tests go through LoadFile with recorded fixtures and
 * judge the sound by its length, pitch and peak rather than by exact samples.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/audio.h"
#include "tests/support/test_support.h"

namespace {

using Engine::AudioClip;

// A minimal RIFF/WAVE file: fmt chunk fields and raw data bytes.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, std::vector<uint8_t> data,
                         bool withData = true, uint32_t dataSizeOverride = 0) {
  std::vector<uint8_t> b;
  auto put = [&](const void* p, size_t n) { b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
  // Copies the value in the host's byte order, so the header is valid RIFF only on a little-endian
  // machine.
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  // The RIFF size stays 0, so the good cases also require that Decode does not rely on it.
  u32(0);
  put("WAVE", 4);
  put("LIST", 4);  // an unrelated chunk before fmt, odd-sized to test padding
  // The size says 3 but four bytes follow, the last being the pad to an even offset. A reader that
  // skips only 3 would look for "fmt " one byte early.
  u32(3);
  put("abc\0", 4);
  put("fmt ", 4);
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(channels * bits / 8);
  u16(bits);
  if (withData) {
    put("data", 4);
    // An override of 0 means the real size, so a chunk claiming to be empty can't be asked for
    // this way.
    u32(dataSizeOverride ? dataSizeOverride : static_cast<uint32_t>(data.size()));
    put(data.data(), data.size());
  }
  return b;
}

TEST(AudioClipDecode, ConvertsEverySampleFormatToFloat) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int channels;
    std::vector<float> expected;
  };
  float f[2] = {0.25f, -1.0f};
  std::vector<uint8_t> floatBytes(8);
  std::memcpy(floatBytes.data(), f, 8);
  // Integers are little-endian and divided by half their range: bytes 00 40 are 0x4000, 16384 /
  // 32768 = 0.5, and the 24-bit 00 00 80 is -8388608 / 8388608 = -1. Unsigned 8-bit is centred on
  // 128 first, so 255 gives 127 / 128.
  Case cases[] = {
      {"8-bit unsigned", Wav(1, 1, 8000, 8, {128, 255, 0}), 1, {0.0f, 127 / 128.0f, -1.0f}},
      {"16-bit stereo", Wav(1, 2, 44100, 16, {0x00, 0x40, 0x00, 0xC0}), 2, {0.5f, -0.5f}},
      {"24-bit", Wav(1, 1, 48000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}), 1, {0.5f, -1.0f}},
      {"32-bit int", Wav(1, 1, 48000, 32, {0, 0, 0, 0x40}), 1, {0.5f}},
      {"32-bit float", Wav(3, 1, 48000, 32, floatBytes), 1, {0.25f, -1.0f}},
      // A data chunk that claims more than the file holds keeps what is there.
      {"truncated data", Wav(1, 1, 8000, 16, {0x00, 0x40}, true, 1000), 1, {0.5f}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::Decode(c.name, c.bytes, &error);
    // ASSERT rather than EXPECT, since the lines below dereference the clip.
    ASSERT_TRUE(clip) << c.name << ": " << error;
    EXPECT_EQ(clip->Channels(), c.channels) << c.name;
    ASSERT_EQ(clip->Data().size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(clip->Data()[i], c.expected[i]) << c.name << " #" << i;
  }
}

TEST(AudioClipDecode, RefusesBrokenInputWithAReason) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  Case cases[] = {
      {"empty", {}, "empty file"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "unknown audio format"},
      {"no data chunk", Wav(1, 1, 8000, 16, {}, false), "missing data chunk"},
      {"adpcm", Wav(2, 1, 8000, 4, {0, 0}), "unsupported sample format 2"},
      {"five channels", Wav(1, 5, 8000, 16, {0, 0}), "unsupported channel count 5"},
      {"zero rate", Wav(1, 1, 0, 16, {0, 0}), "bad sample rate 0"},
      {"ogg garbage", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}, "not a readable Ogg Vorbis stream"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::Decode(c.name, c.bytes, &error)) << c.name;
    // Looks for the reason anywhere in the message, so text around it may change.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

class AudioClipFiles : public Marrowfen::Testing::EngineTest {};

TEST_F(AudioClipFiles, ReadsTheGeneratedFixtures) {
  for (const char* file : {"a4.ogg", "a4_8bit.wav"}) {
    std::string error;
    auto clip = AudioClip::LoadFile(SourcePath(std::string("tests/fixtures/audio/") + file), &error);
    ASSERT_TRUE(clip) << file << ": " << error;
    EXPECT_EQ(clip->Name(), std::string(file).substr(0, std::string(file).find(".")));
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    // 0.25 s at 22050 Hz is 5512.5 samples, so no whole number of samples hits it exactly.
    EXPECT_NEAR(clip->Length(), 0.25f, 0.002f) << file;
    // A 440 Hz sine at half scale: count rising zero crossings and the peak.
    int crossings = 0;
    float peak = 0;
    for (size_t i = 1; i < clip->Data().size(); ++i) {
      // Only a step from below zero to zero or above counts, once per cycle: 440 * 0.25 = 110. The
      // margin of 2 covers the clip's ends and lossy coding.
      if (clip->Data()[i - 1] < 0 && clip->Data()[i] >= 0) ++crossings;
      peak = std::max(peak, std::abs(clip->Data()[i]));
    }
    EXPECT_NEAR(crossings, 110, 2) << file;
    EXPECT_NEAR(peak, 0.5f, 0.03f) << file;
  }
  std::string error;
  EXPECT_FALSE(AudioClip::LoadFile(SourcePath("tests/fixtures/audio/bad_truncated.ogg"), &error));
  EXPECT_FALSE(error.empty());
  // The same string still holds the previous reason, so the exact match below also shows that
  // LoadFile replaces it instead of appending.
  EXPECT_FALSE(AudioClip::LoadFile(SourcePath("tests/fixtures/audio/missing.ogg"), &error));
  EXPECT_EQ(error, "cannot read file: No such file or directory");
  EXPECT_FALSE(AudioClip::LoadFile(SourcePath("tests/fixtures/audio"), &error));
  EXPECT_EQ(error, "cannot read file: it is a folder, not a file");
}

}  // namespace
