// The language of the words on screen: the system's by gettext's order of
// variables, a chosen one through the build's real catalogues, and the
// placeholders of translated sentences.
#include "engine/core/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/core/message_catalogue.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using Engine::Language;

using LanguageTest = EngineTest;

// The variables are tried in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and territory,
// encoding and modifier are dropped before matching: "cy_GB.UTF-8" becomes "cy". LANGUAGE may be a
// list, so "it:ca_ES" passes over "it", which is not available, and settles on "ca".
TEST(LanguageEnvironment, FollowsGettextsOrderAndFallsBackToEnglish) {
  const std::vector<std::string> available{"en", "ca", "cy", "de", "es", "fr"};
  struct Case {
    std::map<std::string, std::string> env;
    std::string expected;
  };
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "cy_GB.UTF-8"}}, "cy"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "fr"},         // LC_MESSAGES over LANG
      {{{"LC_ALL", "es_ES.UTF-8@euro"}, {"LC_MESSAGES", "fr_FR"}}, "es"},  // LC_ALL over both
      {{{"LANGUAGE", "it:ca_ES"}, {"LANG", "de_DE.UTF-8"}}, "ca"},         // the first of LANGUAGE we have
      {{{"LANGUAGE", "en_GB:cy"}, {"LANG", "cy_GB.UTF-8"}}, "en"},         // English asked for first
      {{{"LANGUAGE", "pt_BR"}, {"LANG", "pt_BR.UTF-8"}}, "en"},            // nothing we have
      {{{"LANG", "C"}}, "en"},
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "fr_CA.UTF-8"}}, "fr"},  // empty variables count as unset
  };
  for (const Case& c : cases) {
    // Stands in for the C function, so the machine's own environment plays no part. Like the
    // original it gives nullptr for an unset variable, which keeps unset distinct from empty. The
    // pointers lead into the case's map and stay valid while the case does.
    auto getenv = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string described;
    for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(Language::FromEnvironment(getenv, available), c.expected) << described;
  }
}

TEST_F(LanguageTest, TheBuildsCataloguesTranslateAndAChoiceTakesEffectAtOnce) {
  ASSERT_FALSE(LocaleDir().empty());
  // The first folder does not exist, so the search has to move on to the second, as Folder() then
  // shows.
  Language::Init({"/nonexistent/locale", LocaleDir()});
  EXPECT_EQ(Language::Folder(), LocaleDir());
  // The comparison is exact, order included: a catalogue added to the build must be added here
  // too.
  EXPECT_EQ(Language::Available(), (std::vector<std::string>{"en", "ca", "cy", "de", "es", "fr"}));
  Language::Set("en");  // whatever the machine's language
  EXPECT_EQ(Engine::Tr("Music"), "Music");

  const uint32_t before = Language::Revision();
  Language::Set("cy");
  EXPECT_EQ(Language::Current(), "cy");
  EXPECT_EQ(Language::Chosen(), "cy");
  // Only growth is checked, since the number itself depends on the Init and Set calls made before.
  EXPECT_GT(Language::Revision(), before);
  EXPECT_EQ(Engine::Tr("Music"), "Cerddoriaeth");
  EXPECT_EQ(Engine::TrIn("character", "Colonel Wemby"), "Cyrnol Wemby");
  // Under this context the message "English" is translated by each catalogue's name for its own
  // language, so Welsh gives "Cymraeg" and not its word for English.
  EXPECT_EQ(Engine::TrIn("language name", "English"), "Cymraeg");
  EXPECT_EQ(Engine::Tr("No such message"), "No such message");
  // In a gettext catalogue the empty message holds the header, which must not appear as text.
  EXPECT_EQ(Engine::Tr(""), "");

  // Each language names itself, whichever is in use.
  EXPECT_EQ(Language::NameOf("de"), "Deutsch");
  EXPECT_EQ(Language::NameOf("en"), "English");

  const uint32_t settled = Language::Revision();
  Language::Set("cy");
  EXPECT_EQ(Language::Revision(), settled) << "the same language again is no change";

  Engine::LogCapture log;
  Language::Set("xx");
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Language] No catalogue for the language 'xx': it stays cy"), 1);
  EXPECT_EQ(Language::Current(), "cy");

  Language::Set("de");
  EXPECT_EQ(Engine::Tr("Music"), "Musik");
  // An empty name withdraws the choice; only Chosen() is checked after it, not which language is
  // then in use.
  Language::Set("");
  EXPECT_EQ(Language::Chosen(), "");
}

TEST_F(LanguageTest, WithoutCataloguesEveryMessageStaysEnglishAndTheFoldersAreNamed) {
  Engine::LogCapture log;
  Language::Init({"/nonexistent/a", "/nonexistent/b"});
  EXPECT_EQ(
      log.Count(Engine::LogLevel::Warning,
                "[Language] No message catalogues in /nonexistent/a, /nonexistent/b: every word shows in English"),
      1);
  // English needs no catalogue, because the messages themselves are the English text; it remains
  // on offer when no folder is found.
  EXPECT_EQ(Language::Available(), std::vector<std::string>{"en"});
  Language::Set("cy");
  EXPECT_EQ(Language::Current(), "en");
  EXPECT_EQ(Engine::Tr("Music"), "Music");
}

// The browser build reads catalogues itself: the same words as gettext's,
// and a missing, foreign or cut-off file is named and gives no words.
TEST_F(LanguageTest, TheBrowsersCatalogueReaderReadsTheBuildsCatalogueAndRefusesBrokenFiles) {
  ASSERT_FALSE(LocaleDir().empty());
  const std::string welsh = LocaleDir() + "/cy/LC_MESSAGES/marrowfen.mo";
  Engine::MessageCatalogue catalogue;
  ASSERT_TRUE(catalogue.Load(welsh));
  EXPECT_STREQ(catalogue.Find("Music"), "Cerddoriaeth");
  // Catalogues store a message with a context as the context, a byte of value 4 and the message.
  // This key therefore finds the same entry as TrIn("character", "Colonel Wemby").
  EXPECT_STREQ(catalogue.Find(std::string("character\4Colonel Wemby")), "Cyrnol Wemby");
  EXPECT_EQ(catalogue.Find("No such message"), nullptr);
  EXPECT_EQ(catalogue.Find(""), nullptr) << "the header is no message";

  std::ifstream in(welsh, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  const std::string dir = MakeTempDir();
  // Empty `bytes` means that the file is never written, so Load() meets a missing path. The cut
  // file loses its last 40 bytes but keeps its beginning, so it still passes as a catalogue and
  // the complaint is about an entry. `problem` is the text expected right after the path.
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;
  } broken[] = {
      {"missing.mo", "", ""},
      {"foreign.mo", "not a catalogue at all", ": not a catalogue"},
      {"cut.mo", whole.substr(0, whole.size() - 40), ": entry "},
  };
  for (const auto& b : broken) {
    const std::string path = dir + "/" + b.name;
    if (!b.bytes.empty()) std::ofstream(path, std::ios::binary) << b.bytes;
    // Loaded afresh each round so that there are words to lose; otherwise the last check of the
    // round would prove nothing once one load had failed.
    ASSERT_TRUE(catalogue.Load(welsh));
    Engine::LogCapture log;
    EXPECT_FALSE(catalogue.Load(path)) << b.name;
    EXPECT_EQ(log.CountContaining("[Language] Cannot read the message catalogue " + path + b.problem), 1) << b.name;
    EXPECT_EQ(catalogue.Find("Music"), nullptr) << b.name << ": nothing of the last catalogue stays";
  }
  std::filesystem::remove_all(dir);
}

TEST(LanguageFolders, BesideTheContentFolderThenBesideTheProgramsData) {
  // The first candidate is "locale" beside the content folder. The second starts from the
  // program's folder: /opt/game/bin with ../share/marrowfen leads to /opt/game/share/marrowfen,
  // whose neighbour is the same folder again, so it is listed once.
  EXPECT_EQ(Language::FolderCandidates("/opt/game/share/marrowfen", "/opt/game/bin", "../share/marrowfen"),
            (std::vector<std::string>{"/opt/game/share/locale"}));
  // The trailing slash of the content folder is ignored. From /b/game the relative path leads to
  // /b/share/marrowfen, which gives /b/share/locale as a second, different candidate.
  EXPECT_EQ(Language::FolderCandidates("/home/me/checkout/content/", "/b/game", "../share/marrowfen"),
            (std::vector<std::string>{"/home/me/checkout/locale", "/b/share/locale"}));
}

TEST(LanguageFill, ReplacesEveryNamedPlaceholderAndLeavesOthers) {
  EXPECT_EQ(Engine::Fill("Colour in {name}!", {{"name", "the cat"}}), "Colour in the cat!");
  // Inserted text is not searched again: the value of "a" contains "{a}" itself, and replacing
  // that in turn would never end.
  EXPECT_EQ(Engine::Fill("{a} and {a}, {b}", {{"a", "{a}x"}, {"b", "2"}}), "{a}x and {a}x, 2");
  EXPECT_EQ(Engine::Fill("{other} stays", {{"name", "x"}}), "{other} stays");
}

}  // namespace
}  // namespace Marrowfen::Testing
