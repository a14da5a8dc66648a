// The WebM reader on the ten-frame fixture (VP9, 16x16, 10 fps) and on
// damaged copies of it: every cut and a foreign codec end in a clear error
// or a shorter clip, never a read outside the file.
#include "engine/fx/detail/webm_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files.h"
#include "tests/support/test_support.h"

namespace {

using Engine::detail::ReadWebm;
using Engine::detail::WebmVideo;

std::vector<uint8_t> Fixture() {
  auto bytes =
      Engine::Files::ReadBytes(Marrowfen::Testing::EngineTest::SourcePath("tests/fixtures/video/ten_frames.webm"));
  EXPECT_TRUE(bytes);
  return bytes.value_or(std::vector<uint8_t>{});
}

TEST(WebmReader, ReadsTheVideoTrackAndEveryFrameInOrder) {
  const std::vector<uint8_t> bytes = Fixture();
  std::string error;
  auto video = ReadWebm(bytes, error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->codec, WebmVideo::Codec::Vp9);
  EXPECT_EQ(video->width, 16);
  EXPECT_EQ(video->height, 16);
  EXPECT_DOUBLE_EQ(video->FrameRate(), 10.0);
  ASSERT_EQ(video->frames.size(), 10u);
  for (size_t i = 1; i < video->times.size(); ++i) EXPECT_NEAR(video->times[i] - video->times[i - 1], 0.1, 1e-9);
}

TEST(WebmReader, ACutFileGivesAnErrorOrTheFramesBeforeTheCut) {
  const std::vector<uint8_t> whole = Fixture();
  for (size_t size = 0; size < whole.size(); ++size) {
    // A copy of exactly `size` bytes, so a read past it is caught by the sanitizer.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    std::string error;
    auto video = ReadWebm(cut, error);
    if (!video) {
      EXPECT_FALSE(error.empty()) << size;
      continue;
    }
    EXPECT_LE(video->frames.size(), 10u) << size;
    for (auto frame : video->frames) EXPECT_LE(frame.data() + frame.size(), cut.data() + cut.size()) << size;
  }
}

TEST(WebmReader, ForeignFilesAndCodecsAreNamedInTheError) {
  struct Case {
    std::string from, to, fragment;
  };
  for (const Case& c : {Case{"V_VP9", "V_AV1", "unsupported video codec 'V_AV1'"},
                        Case{"\x1A\x45\xDF\xA3", "RIFF", "not a WebM file"}}) {
    std::vector<uint8_t> bytes = Fixture();
    std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    std::copy(c.to.begin(), c.to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    std::string error;
    EXPECT_FALSE(ReadWebm(bytes, error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

}  // namespace
