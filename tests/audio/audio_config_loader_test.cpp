/*
 * Checks how JSON text becomes an AudioConfig and what a bad config does to the sound that uses
 * it. Wrong structure or a wrong type refuses the whole config with an error text, while an
 * unreadable clip or an unknown field costs only that part and logs a warning. The last test takes
 * the full way through catalogue, loader and manager; the others call the parser directly.
 */
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "tests/audio/audio_fixture.h"

namespace {

using FernHall::Audio::AudioConfig;
using FernHall::Audio::AudioConfigLoader;
using FernHall::Audio::AudioGroup;
using Marrowfen::Testing::AudioTest;

class AudioConfigLoaderTest : public AudioTest {
 protected:
  std::shared_ptr<AudioConfig> Parse(const std::string& json, std::string& error) {
    std::string content = SourcePath("content");
    // The parser does no file access of its own here but asks this reader. A path that JoinInside
    // turns down comes back as no bytes, the same as a file that cannot be read.
    return AudioConfigLoader::Parse(json, "test.json", [content](std::string_view p) {
      auto path = Engine::Files::JoinInside(content, p);
      return path ? Engine::Files::ReadBytes(*path) : std::nullopt;
    }, error);
  }
};

TEST_F(AudioConfigLoaderTest, ReadsEveryFieldAndDefaultsTheRest) {
  std::string error;
  auto full = Parse(R"({"audioClips": ["audio/clips/tone_c.wav", "audio/clips/jingle.ogg"], "volumeScale": 0.25,
                       "group": "VO", "loop": true, "cannotOverride": true, "random": true})", error);
  ASSERT_TRUE(full) << error;
  ASSERT_EQ(full->AudioClips().size(), 2u);
  EXPECT_EQ(full->AudioClips()[1]->Name(), "jingle");
  EXPECT_FLOAT_EQ(full->VolumeScale(), 0.25f);
  EXPECT_EQ(full->Group(), AudioGroup::VO);
  EXPECT_TRUE(full->Loop() && full->CannotOverride() && full->random);
  // The name is the source name "test.json" without its extension, as a clip's name is its file
  // name without folder and extension.
  EXPECT_EQ(full->name, "test");

  // An empty object is a valid config: no clips, group MUSIC, full volume and every flag off.
  auto empty = Parse("{}", error);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->AudioClips().empty());
  EXPECT_EQ(empty->Group(), AudioGroup::MUSIC);
  EXPECT_FLOAT_EQ(empty->VolumeScale(), 1.0f);
  EXPECT_FALSE(empty->Loop() || empty->CannotOverride() || empty->random);
  // A group may be given by number as well as by name.
  EXPECT_EQ(Parse(R"({"group": 1})", error)->Group(), AudioGroup::SFX);
}

TEST_F(AudioConfigLoaderTest, RefusesBrokenStructureAndWrongTypes) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each entry breaks one rule. 4 is the first number past the groups 0 to 3, and a `loop` of 1
  // shows that numbers are not taken for true or false.
  const Case cases[] = {
      {"{\"audioClips\": [", "not valid JSON"},
      {"[1, 2]", "an audio config must be a JSON object"},
      {R"({"audioClips": "audio/clips/tap.wav"})", "field 'audioClips' must be a list of clip files"},
      {R"({"audioClips": [3]})", "field 'audioClips' must be a list of clip files"},
      {R"({"volumeScale": "loud"})", "field 'volumeScale' must be a number"},
      {R"({"group": "LOUD"})", "field 'group' must be MUSIC, SFX, VO, NONE or 0..3"},
      {R"({"group": 4})", "field 'group' must be MUSIC, SFX, VO, NONE or 0..3"},
      {R"({"loop": 1})", "field 'loop' must be true or false"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.json, error)) << c.json;
    // Looks for the text inside the error, so the parser is free to put more around it.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
  }
}

TEST_F(AudioConfigLoaderTest, SkipsUnreadableClipsAndUnknownFieldsWithALine) {
  Engine::LogCapture log;
  std::string error;
  // The good clip stands between two bad ones, which shows that reading goes on after a skip. The
  // last file can be read but is not audio, so it gets a different reason from the missing one.
  auto config = Parse(R"({"audioClips": ["audio/clips/missing.wav", "audio/clips/tap.wav",
                          "audio/configs/sfx_tap.json"], "colour": "red"})", error);
  ASSERT_TRUE(config) << error;
  ASSERT_EQ(config->AudioClips().size(), 1u);
  EXPECT_EQ(config->AudioClips()[0]->Name(), "tap");
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[AudioConfig] test.json: clip 'audio/clips/missing.wav' skipped: cannot read it"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[AudioConfig] test.json: clip 'audio/configs/sfx_tap.json' skipped: unknown audio format (expected WAV or Ogg Vorbis)"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[AudioConfig] test.json: unknown field 'colour' ignored"), 1);
}

TEST_F(AudioConfigLoaderTest, ABrokenConfigFailsItsSoundAndTheGameGoesOn) {
  // This catalogue holds the broken entries played below as Bad/broken and Bad/escaping.
  ASSERT_TRUE(Engine::AssetLoader::LoadCatalog(SourcePath("tests/fixtures/audio/catalog.json"), SourcePath("")));
  Engine::LogCapture log;
  bool brokenDone = false;
  auto* broken = Manager()->PlaySFX("Bad/broken", [&] { brokenDone = true; });
  ASSERT_GE(FramesUntilLoaded([&] { return broken->IsAvailable(); }), 0);
  EXPECT_TRUE(brokenDone);  // a failed load still completes the sound
  EXPECT_EQ(log.CountContaining("field 'volumeScale' must be a number"), 1);
  // The handle stays valid although its load failed, so the channel has to go by the status and
  // not by validity.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[AudioChanel] Bad/broken [ERROR] Asset has failed | Status: 'Failed' | Result: True | Valid: True"),
            1);

  // A clip path that leaves the content folder is refused; the rest of the config plays.
  auto* escaping = Manager()->PlaySFX("Bad/escaping");
  ASSERT_GE(FramesUntilLoaded([&] { return escaping->IsPlaying(); }), 0);
  // The clip that is left plays, so the refused path has cost the config only its own entry.
  EXPECT_EQ(ClipName(escaping), "tap");
  EXPECT_EQ(log.CountContaining("clip '../../../etc/passwd' skipped"), 1);
  // The unknown field in the same config is passed over with its own line and does not stop the
  // sound either.
  EXPECT_EQ(log.CountContaining("unknown field 'volume' ignored"), 1);
}

}  // namespace
