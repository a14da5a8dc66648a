// The settings file and its options: which lines set what, which are refused
// with a line naming the file, line and key (the rest still read), how the
// system's file, the user's and the options override each other, and the
// home folder they and the data folder are found from.
#include "engine/app/user_settings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/options.h"
#include "engine/app/program.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "tests/support/test_support.h"

namespace {

using Engine::UserSettings;

// What one line sets, told as text so the table stays one line a case.
std::string Describe(const UserSettings& s) {
  std::string out;
  auto add = [&](const char* key, const std::string& v) {
    out += (out.empty() ? "" : " ") + std::string(key) + "=" + v;
  };
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  if (s.fullscreen) add("fullscreen", flag(*s.fullscreen));
  if (s.width) add("size", std::to_string(*s.width) + "x" + std::to_string(*s.height));
  if (s.pictures) add("pictures", *s.pictures);
  if (s.music) add("music", flag(*s.music));
  if (s.voice) add("voice", flag(*s.voice));
  if (s.effects) add("effects", flag(*s.effects));
  if (s.language) add("language", *s.language);
  if (s.kiosk) add("kiosk", flag(*s.kiosk));
  return out;
}

struct LineCase {
  const char* line;
  const char* sets;     // Describe() of the settings afterwards
  const char* problem;  // the refusal after "f.conf:2: ", or "" when accepted
};

TEST(SettingsFile, EachLineSetsItsKeyOrIsRefusedWithFileLineAndKey) {
  const std::string longLine(5000, 'x');
  const LineCase cases[] = {
      // Good lines, in the spellings a parent might use.
      {"fullscreen = yes", "fullscreen=1", ""},
      {"Fullscreen=Off", "fullscreen=0", ""},
      {"  size =  800x600  ", "size=800x600", ""},
      {"pictures = /srv/kids/", "pictures=/srv/kids", ""},
      {"pictures = ~/Kids", "pictures=/home/ann/Kids", ""},
      {"music = off", "music=0", ""},
      {"voice = TRUE", "voice=1", ""},
      {"effects = 0", "effects=0", ""},
      {"language = pt_BR", "language=pt_BR", ""},
      {"kiosk = yes\r", "kiosk=1", ""},
      {"# kiosk = yes", "", ""},
      {"   ", "", ""},
      // Unknown keys.
      {"volume = 3", "", "volume: unknown key"},
      {"size", "", "size: not a key = value line"},
      // Bad values.
      {"music = loud", "", "music: 'loud' is not on or off"},
      {"fullscreen =", "", "fullscreen: '' is not yes or no"},
      {"size = 800", "", "size: '800' is not a size like 1024x768"},
      {"size = 0x600", "", "size: '0x600' is not a size like 1024x768"},
      {"size = 20000x600", "", "size: '20000x600' is not a size like 1024x768"},
      {"size = -8x6", "", "size: '-8x6' is not a size like 1024x768"},
      {"pictures = Pictures", "", "pictures: 'Pictures' is not an absolute folder (nor ~/...) other than /"},
      {"pictures = /", "", "pictures: '/' is not an absolute folder (nor ~/...) other than /"},
      {"language = german", "", "language: 'german' is not a language code like de or pt_BR"},
      {"language = de_de", "", "language: 'de_de' is not a language code like de or pt_BR"},
      {longLine.c_str(), "", "line longer than 4096 characters"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(Describe(Engine::ParseSettingsText(c.line, "f.conf", "/home/ann").settings), c.sets) << c.line;
    // Between two good lines, which are read whatever it is.
    const std::string text = "effects = on\n" + std::string(c.line) + "\nvoice = off\n";
    Engine::SettingsText parsed = Engine::ParseSettingsText(text, "f.conf", "/home/ann");
    EXPECT_EQ(parsed.settings.voice, false) << c.line;
    EXPECT_TRUE(parsed.settings.effects.has_value()) << c.line;
    if (*c.problem) {
      ASSERT_EQ(parsed.problems.size(), 1u) << c.line;
      EXPECT_EQ(parsed.problems[0], "f.conf:2: " + std::string(c.problem)) << c.line;
    } else {
      EXPECT_TRUE(parsed.problems.empty()) << c.line << ": " << parsed.problems.front();
    }
  }
}

TEST(SettingsFile, SizeAndAFolderUnderHomeNeedTheirWholeValue) {
  // "~" alone is the home; without a home "~/" cannot be expanded.
  EXPECT_EQ(Describe(Engine::ParseSettingsText("pictures=~", "f", "/home/ann").settings), "pictures=/home/ann");
  EXPECT_EQ(Engine::ParseSettingsText("pictures=~/Kids", "f", "").problems.size(), 1u);
  // A later line of the same key wins, as in a shell.
  EXPECT_EQ(Describe(Engine::ParseSettingsText("size=800x600\nsize=640x480", "f", "").settings), "size=640x480");
}

// A folder with a system file and a user file, and the environment put back afterwards.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = Marrowfen::Testing::MakeTempDir("marrowfen-settings");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* v = std::getenv(name);
      m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (auto& [name, value] : m_saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    std::filesystem::remove_all(m_dir);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = m_dir + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }
  std::string m_dir;
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_F(SettingsFiles, UserOverridesSystemAndOptionsOverrideBoth) {
  const std::string system = Write("etc/marrowfen.conf", "fullscreen=yes\nmusic=off\nkiosk=yes\nsize=800x600\n");
  const std::string user = Write("user/marrowfen.conf", "music=on\nsize=640x480\nbogus=1\n");
  Engine::LogCapture log;
  const UserSettings files = Engine::LoadSettingsFiles({system, m_dir + "/missing.conf", user});
  EXPECT_EQ(Describe(files), "fullscreen=1 size=640x480 music=1 kiosk=1");
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Settings] " + user + ":3: bogus: unknown key (line skipped)"), 1);
  EXPECT_FALSE(log.Contains("missing.conf"));  // a file nobody wrote is no fault

  // The options on top, through the command line, as the program chooses them.
  std::string error;
  auto options = Engine::ParseOptions({"--windowed", "--kiosk=no", "--music", "off", "--settings", user}, error);
  ASSERT_TRUE(options) << error;
  options->headless = true;  // reads --settings only, not this machine's files
  EXPECT_EQ(Describe(Engine::Program::ChooseSettings(*options)), "fullscreen=0 size=640x480 music=0 kiosk=0");
}

TEST_F(SettingsFiles, AFolderOrAHugeFileIsRefusedWithOneLine) {
  std::filesystem::create_directories(m_dir + "/dir.conf");
  const std::string huge = Write("huge.conf", std::string(100 * 1024, '#'));
  Engine::LogCapture log;
  EXPECT_EQ(Describe(Engine::LoadSettingsFiles({m_dir + "/dir.conf", huge})), "");
  EXPECT_EQ(log.CountContaining("Cannot read " + m_dir + "/dir.conf"), 1);
  EXPECT_EQ(log.CountContaining("Cannot read " + huge + ": 102400 bytes"), 1);
}

TEST_F(SettingsFiles, TheUserFileIsUnderTheConfigHome) {
  setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
  EXPECT_EQ(Engine::DefaultSettingsFiles().back(), m_dir + "/config/marrowfen/marrowfen.conf");
  // A relative config home is ignored, as the base directory rules say.
  setenv("XDG_CONFIG_HOME", "config", 1);
  setenv("HOME", (m_dir + "/home").c_str(), 1);
  EXPECT_EQ(Engine::DefaultSettingsFiles().back(), m_dir + "/home/.config/marrowfen/marrowfen.conf");
  // The system's file is in the etc folder beside the program's prefix.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string prefix = std::filesystem::path(exe).parent_path().parent_path().string();
  EXPECT_EQ(Engine::DefaultSettingsFiles().front(), prefix + "/etc/marrowfen.conf");
}

TEST_F(SettingsFiles, WithoutAnAbsoluteHomeThePasswordDatabaseGivesIt) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_TRUE(entry && entry->pw_dir);
  unsetenv("XDG_DATA_HOME");
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    home ? setenv("HOME", home, 1) : unsetenv("HOME");
    EXPECT_EQ(Engine::Application::HomeFolder(), std::string(entry->pw_dir)) << (home ? home : "unset");
    EXPECT_EQ(Engine::Application::DefaultPersistentDataPath(), std::string(entry->pw_dir) + "/.local/share/marrowfen");
  }
  setenv("HOME", (m_dir + "/home").c_str(), 1);
  EXPECT_EQ(Engine::Application::HomeFolder(), m_dir + "/home");
}

struct OptionCase {
  std::vector<std::string> args;
  const char* sets;   // Describe() of the options' settings
  const char* error;  // "" when accepted
};

TEST(SettingsOptions, EveryKeyIsAnOptionAndABadValueNamesTheArgument) {
  const OptionCase cases[] = {
      {{"--fullscreen"}, "fullscreen=1", ""},
      {{"--fullscreen=no"}, "fullscreen=0", ""},
      {{"--windowed"}, "fullscreen=0", ""},
      {{"--kiosk"}, "kiosk=1", ""},
      {{"--pictures", "/srv/pics", "--voice=off", "--effects", "on"}, "pictures=/srv/pics voice=0 effects=1", ""},
      {{"--language", "de"}, "language=de", ""},
      {{"--music"}, "", "argument 1 ('--music'): needs a value"},
      {{"--music", "loud"}, "", "argument 1 ('--music'): 'loud' is not on or off"},
      {{"--pictures=rel"},
       "",
       "argument 1 ('--pictures=rel'): 'rel' is not an absolute folder (nor ~/...) other than /"},
      {{"--kiosks"}, "", "argument 1 ('--kiosks'): unknown option"},
  };
  for (const OptionCase& c : cases) {
    std::string error;
    auto options = Engine::ParseOptions(c.args, error);
    EXPECT_EQ(error, c.error) << c.args[0];
    if (options) {
      EXPECT_EQ(Describe(options->settings), c.sets) << c.args[0];
    }
  }
  // --size stays the screen's size (headless) and the window's.
  std::string error;
  auto sized = Engine::ParseOptions({"--size", "800x600"}, error);
  ASSERT_TRUE(sized);
  EXPECT_TRUE(sized->sizeGiven);
  EXPECT_EQ(sized->width, 800);
}

}  // namespace
