#include "audio/voice_captions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/audio/audio_fixture.h"

namespace {

using FernHall::Audio::VoiceCaptions;
using Marrowfen::Testing::AudioTest;

using VoiceCaptionsTest = AudioTest;

// The game's captions come from the voice tool's list, and every line there
// has a voice-over config the game can play.
TEST_F(VoiceCaptionsTest, EveryCaptionedLineOfTheContentHasItsClip) {
  const VoiceCaptions captions = VoiceCaptions::Load();
  ASSERT_GE(captions.Count(), 10u);
  EXPECT_EQ(captions.Get("vo_news_Dusk"), "Dusk is stuck in the fog!");
  EXPECT_EQ(captions.Get("no_such_line", "fallback"), "fallback");
  for (const char* clip : {"vo_welcome", "vo_lets_go", "vo_news_start", "vo_news_end", "vo_rescued"}) {
    SCOPED_TRACE(clip);
    EXPECT_FALSE(captions.Get(clip).empty());
    Hold(clip);  // loads as an audio config
  }
}

// The loudness of a clip's speech: the mean square of its 50 ms blocks that
// are not near silence, in dB (a rough stand-in for the tool's LUFS).
double SpeechLevel(const Engine::AudioClip& clip) {
  const size_t block = size_t(clip.Frequency() / 20) * size_t(clip.Channels());
  double sum = 0;
  int blocks = 0;
  for (size_t at = 0; at + block <= clip.Data().size(); at += block) {
    double square = 0;
    for (size_t i = at; i < at + block; ++i) square += double(clip.Data()[i]) * clip.Data()[i];
    square /= double(block);
    if (square < 1e-5) continue;  // below -50 dB: a pause
    sum += square;
    ++blocks;
  }
  return blocks ? 10 * std::log10(sum / blocks) : -100;
}

// The countdown's words are voice lines like the others: listed with their
// words, at the others' sample rate and as loud as they are.
TEST_F(VoiceCaptionsTest, TheCountWordsAreVoiceLinesAtTheRateAndLoudnessOfTheOthers) {
  const VoiceCaptions captions = VoiceCaptions::Load();
  EXPECT_EQ(captions.Get("vo_count_3"), "Three!");
  auto load = [this](const std::string& name) {
    auto clip = Engine::AudioClip::LoadFile(SourcePath("content/audio/clips/" + name + ".ogg"));
    EXPECT_NE(clip, nullptr) << name;
    return clip;
  };
  double reference = 0;
  int references = 0, rate = 0;
  for (const char* name : {"vo_praise_1", "vo_tool_marker", "vo_tool_crayon", "vo_news_start"}) {
    auto clip = load(name);
    if (!clip) continue;
    rate = clip->Frequency();
    reference += SpeechLevel(*clip);
    ++references;
  }
  ASSERT_EQ(references, 4);
  reference /= references;
  for (const char* name : {"vo_count_3", "vo_count_2", "vo_count_1"}) {
    SCOPED_TRACE(name);
    auto clip = load(name);
    if (!clip) continue;
    EXPECT_EQ(clip->Frequency(), rate);
    EXPECT_NEAR(SpeechLevel(*clip), reference, 3.0);
  }
}

TEST_F(VoiceCaptionsTest, AMissingOrMalformedFileLogsOneLineAndGivesNoCaptions) {
  const std::string dir = Marrowfen::Testing::MakeTempDir("captions");
  struct Case {
    const char* text;  // none: no file
    const char* log;
  };
  const Case cases[] = {
      {nullptr, "Cannot read"},
      {"{not json", "is malformed"},
      {"[\"a\"]", "is malformed (not an object of clip names and words)"},
      {"{\"vo_a\": 3}", "is malformed (the words of 'vo_a' are not text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    const std::string path = dir + "/lines.json";
    // Removes the previous case's file, so that the null case finds none.
    std::remove(path.c_str());
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    if (c.text) std::ofstream(path) << c.text;
    Engine::LogCapture log;
    EXPECT_EQ(VoiceCaptions::Load(path).Count(), 0u);
    EXPECT_EQ(log.CountContaining("[VoiceCaptions]"), 1);
    EXPECT_EQ(log.CountContaining(c.log), 1);
  }
}

}  // namespace
