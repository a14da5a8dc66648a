// Voice lines in the player's language: a config plays that language's
// clips where it lists them and English otherwise; the content's voice list
// has every line in every language or falls back to the English line of the
// same name, and the captions say what each language's voice says.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "audio/audio_config_loader.h"
#include "audio/voice_captions.h"
#include "engine/core/files.h"
#include "engine/core/language.h"
#include "tests/audio/audio_fixture.h"

namespace {

using FernHall::Audio::AudioConfig;
using FernHall::Audio::AudioConfigLoader;
using FernHall::Audio::AudioLocal;
using Marrowfen::Testing::AudioTest;
namespace fs = std::filesystem;

// Parses configs straight from text rather than through the asset catalog, so a test can pick the
// language for each call and look at the error message.
class VoiceLanguagesTest : public AudioTest {
 protected:
  // Returns null and fills `error` when the config is refused. Clip paths are taken relative to
  // the content folder, and a path that JoinInside does not accept reads as no file.
  std::shared_ptr<AudioConfig> Parse(const std::string& json, const std::string& language, std::string& error) {
    const std::string content = SourcePath("content");
    return AudioConfigLoader::Parse(
        json, "vo_test.json",
        [content](std::string_view p) {
          auto path = Engine::Files::JoinInside(content, p);
          return path ? Engine::Files::ReadBytes(*path) : std::nullopt;
        },
        error, language);
  }
  // Languages with a folder of voice lines in the content.
  std::vector<std::string> VoiceLanguages() const {
    std::vector<std::string> out;
    // The English list lies in content/audio itself, not in a folder below it, so English is not
    // among the results.
    for (const auto& entry : fs::directory_iterator(SourcePath("content/audio")))
      if (fs::exists(entry.path() / "voice_lines.json")) out.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; sorting lets the result be compared with a fixed
    // list.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(VoiceLanguagesTest, AConfigPlaysThePlayersLanguageAndEnglishWhereItHasNone) {
  // The Welsh list mixes a clip of its own with an English one, as a partly recorded language
  // would. The made-up code xx borrows a Welsh file and has one clip where English has two, so the
  // clip count shows which list was used.
  const std::string json = R"({"audioClips": ["audio/clips/vo_praise_1.ogg", "audio/clips/vo_praise_2.ogg"],
      "group": "VO", "localClips": {"cy": ["audio/cy/vo_praise_1.ogg", "audio/clips/vo_praise_2.ogg"],
                                    "xx": ["audio/cy/vo_praise_2.ogg"]}})";
  struct Case {
    const char* language;
    std::vector<std::string> clips;
    AudioLocal local;
  };
  const Case cases[] = {
      {"en", {"vo_praise_1", "vo_praise_2"}, AudioLocal::EN},
      {"cy", {"vo_praise_1", "vo_praise_2"}, AudioLocal::CY},  // its own first line, the English second
      {"fr", {"vo_praise_1", "vo_praise_2"}, AudioLocal::EN},  // no French: English
      {"xx", {"vo_praise_2"}, AudioLocal::NONE},               // a language beyond the enumeration plays by code
  };
  std::string englishError;
  const auto english = Parse(json, "en", englishError);
  // Must hold before the end of the test, where the English clips are compared with the Welsh
  // ones.
  ASSERT_TRUE(english) << englishError;
  for (const Case& c : cases) {
    std::string error;
    auto config = Parse(json, c.language, error);
    ASSERT_TRUE(config) << error;
    std::vector<std::string> names;
    for (const auto& clip : config->AudioClips()) names.push_back(clip->Name());
    // A language's list replaces the English list as a whole and is not merged into it: xx gives
    // one clip, not two.
    EXPECT_EQ(names, c.clips) << c.language;
    EXPECT_EQ(config->local, c.local) << c.language;
  }
  // Welsh's first clip is its own recording, not the English one.
  std::string error;
  // Both recordings are named vo_praise_1, so the names checked above can't tell them apart; only
  // the samples can.
  EXPECT_NE(Parse(json, "cy", error)->AudioClips()[0]->Data(), english->AudioClips()[0]->Data());

  // Three wrong shapes: a list instead of an object, a text instead of a clip list, and a list
  // holding a number. All must give the same message.
  for (const char* bad : {R"({"localClips": ["audio/cy/vo_praise_1.ogg"]})", R"({"localClips": {"cy": "x.ogg"}})",
                          R"({"localClips": {"cy": [1]}})"}) {
    EXPECT_FALSE(Parse(bad, "cy", error)) << bad;
    EXPECT_EQ(error, "field 'localClips' must be an object of language codes and clip lists") << bad;
  }
}

TEST_F(VoiceLanguagesTest, EveryVoiceLineIsInEveryLanguageOrFallsBackToTheEnglishLineOfTheSameName) {
  const std::vector<std::string> languages = VoiceLanguages();
  // An exact list, so a language folder added to or taken from the content has to be changed here
  // too.
  EXPECT_EQ(languages, (std::vector<std::string>{"ca", "cy", "de", "es", "fr"}));
  const auto english = nlohmann::json::parse(*Engine::Files::ReadText(SourcePath("content/audio/voice_lines.json")));
  for (const auto& [line, words] : english.items()) {
    const auto config =
        nlohmann::json::parse(*Engine::Files::ReadText(SourcePath("content/audio/configs/" + line + ".json")));
    // Each line has exactly one English clip, named after it; the other languages are held to that
    // name below.
    ASSERT_EQ(config["audioClips"], nlohmann::json::array({"audio/clips/" + line + ".ogg"})) << line;
    for (const std::string& code : languages) {
      const auto& local = config["localClips"][code];
      ASSERT_EQ(local.size(), 1u) << line << " in " << code;
      const fs::path clip = local[0].get<std::string>();
      EXPECT_EQ(clip.stem(), line) << "a language's line has its English line's name";
      // For vo_praise_1 in Welsh the folder may be audio/cy, its own recording, or audio/clips,
      // the English one. Another language's folder is not accepted.
      EXPECT_TRUE(clip.parent_path() == "audio/" + code || clip.parent_path() == "audio/clips") << clip;
      EXPECT_TRUE(fs::exists(SourcePath("content/" + clip.string()))) << clip;
    }
  }
}

TEST_F(VoiceLanguagesTest, CaptionsAreThePlayersLanguageWithEnglishForLinesItLacks) {
  // A small content folder in the test's data directory, so the captions checked do not depend on
  // the real lists. Only the English file has vo_b.
  const std::string dir = DataDir() + "/content";
  fs::create_directories(dir + "/audio/cy");
  Engine::Files::WriteAtomic(dir + "/audio/voice_lines.json", R"({"vo_a": "Hello!", "vo_b": "Bye!"})");
  Engine::Files::WriteAtomic(dir + "/audio/cy/voice_lines.json", R"({"vo_a": "Helô!"})");
  Engine::Application::SetContentPath(dir);
  Engine::Language::Init({LocaleDir()});
  // The language has to be set before Load, which picks the caption files by it; that is why the
  // German check below loads again.
  Engine::Language::Set("cy");
  const auto welsh = FernHall::Audio::VoiceCaptions::Load();
  EXPECT_EQ(welsh.Get("vo_a"), "Helô!");
  // The fallback works line by line: the Welsh file exists but lacks vo_b, so just that line is
  // English.
  EXPECT_EQ(welsh.Get("vo_b"), "Bye!");
  Engine::Language::Set("de");  // no German file: English
  EXPECT_EQ(FernHall::Audio::VoiceCaptions::Load().Get("vo_a"), "Hello!");
}

}  // namespace
