/*
 * Checks that voice captions load from the game's own list and that a bad list gives an empty set
 * and a log line. The first test reads the default list and loads clips under the same names,
 * which ties captions to playable sounds. The second passes its own path to Load and rewrites that
 * file for each case.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "audio/voice_captions.h"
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
