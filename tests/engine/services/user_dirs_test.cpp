/*
 * Checks how the user's pictures folder is found, in two layers. The parser is given the text of a
 * user-dirs.dirs file and a fixed home path, so its table of cases needs neither files nor
 * environment. The lookup built on it runs against real files in a temporary folder with the
 * environment variables redirected, and shows which source wins: the file, then the variable, then
 * Pictures under the home folder.
 */
#include "engine/services/user_dirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/test_support.h"

namespace {

using Engine::UserDirs::Parse;

// One row of the table. The label becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores.
struct UserDirsCase {
  const char* label;
  const char* text;      // the user-dirs.dirs file
  const char* expected;  // nullptr: no pictures folder from the file
};

class UserDirsParse : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsParse, ReadsThePicturesFolderAsTheShellWould) {
  const UserDirsCase& c = GetParam();
  // The home path is passed in, so the expected results do not depend on the machine's own HOME.
  std::optional<std::string> dir = Parse(c.text, "XDG_PICTURES_DIR", "/home/ana");
  if (c.expected) {
    // Stops here when nothing was found, because the next line reads the value.
    ASSERT_TRUE(dir) << c.text;
    EXPECT_EQ(*dir, c.expected);
  } else {
    // The value is read only when the check fails, and it fails only when there is one, so an
    // empty optional is never dereferenced.
    EXPECT_FALSE(dir) << *dir;
  }
}

// An assignment that gives no usable path is skipped and does not clear an earlier one:
// "/srv/photos" followed by "/" still yields "/srv/photos". Paths are judged after they are
// resolved, so "//./.." counts as the root and is refused. Single quotes keep "$HOME/Pictures" as
// literal text, which is then a relative path and refused too, while '/data/$pics' is absolute and
// keeps its dollar sign.
INSTANTIATE_TEST_SUITE_P(
    Files, UserDirsParse,
    ::testing::Values(
        UserDirsCase{"written_by_the_desktop",
                     "# This file is written by xdg-user-dirs-update\n"
                     "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/home/ana/Bilder"},
        UserDirsCase{"absolute", "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        UserDirsCase{"braced_home_and_trailing_slash", "XDG_PICTURES_DIR=\"${HOME}/Images/\"", "/home/ana/Images"},
        UserDirsCase{"home_itself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/ana"},
        UserDirsCase{"spaces_and_escapes", "XDG_PICTURES_DIR=\"$HOME/Mes \\\"belles\\\" images\"",
                     "/home/ana/Mes \"belles\" images"},
        UserDirsCase{"utf8", "XDG_PICTURES_DIR=\"$HOME/Imágenes\"", "/home/ana/Imágenes"},
        UserDirsCase{"unquoted_with_backslash_space", "XDG_PICTURES_DIR=$HOME/My\\ Pictures # mine",
                     "/home/ana/My Pictures"},
        UserDirsCase{"single_quotes_do_not_expand", "XDG_PICTURES_DIR='$HOME/Pictures'", nullptr},
        UserDirsCase{"single_quoted_absolute", "XDG_PICTURES_DIR='/data/$pics'", "/data/$pics"},
        UserDirsCase{"last_assignment_wins", "XDG_PICTURES_DIR=\"$HOME/Old\"\n  XDG_PICTURES_DIR=\"$HOME/New\"\n",
                     "/home/ana/New"},
        UserDirsCase{"relative_path_ignored", "XDG_PICTURES_DIR=\"Pictures\"", nullptr},
        UserDirsCase{"root_ignored", "XDG_PICTURES_DIR=\"/\"", nullptr},
        UserDirsCase{"root_by_another_name_ignored", "XDG_PICTURES_DIR=\"//./..\"", nullptr},
        UserDirsCase{"root_does_not_undo_an_earlier_one", "XDG_PICTURES_DIR=\"/srv/photos\"\nXDG_PICTURES_DIR=/",
                     "/srv/photos"},
        UserDirsCase{"relative_does_not_undo_an_earlier_one",
                     "XDG_PICTURES_DIR=\"$HOME/Fotos\"\nXDG_PICTURES_DIR=\"Fotos\"", "/home/ana/Fotos"},
        UserDirsCase{"other_variable_is_not_home", "XDG_PICTURES_DIR=\"$HOMEDIR/x\"", nullptr},
        UserDirsCase{"spaces_around_equals_are_no_assignment", "XDG_PICTURES_DIR = \"$HOME/Bilder\"", nullptr},
        UserDirsCase{"commented_out", "# XDG_PICTURES_DIR=\"$HOME/Bilder\"", nullptr},
        UserDirsCase{"longer_name", "XDG_PICTURES_DIR2=\"$HOME/Bilder\"", nullptr},
        UserDirsCase{"unclosed_quote", "XDG_PICTURES_DIR=\"$HOME/Bilder", nullptr},
        UserDirsCase{"empty_file", "", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// PicturesDir reads the environment: each case sets HOME, XDG_CONFIG_HOME and
// XDG_PICTURES_DIR and puts them back afterwards.
class UserDirsPictures : public ::testing::Test {
 protected:
  // Every variable is saved and then unset, so a value from the developer's own session cannot
  // reach a test. HOME is set again last, since the loop has just removed it.
  void SetUp() override {
    m_root = Marrowfen::Testing::MakeTempDir("marrowfen-userdirs");
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      // Copies the text, as the pointer from getenv may not survive the unsetenv that follows. An
      // empty optional records that the variable was not set at all.
      m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    setenv("HOME", (m_root + "/home").c_str(), 1);
  }
  // Variables that were not set before are unset again and not left as empty strings.
  void TearDown() override {
    for (auto& [name, value] : m_saved)
      value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    std::filesystem::remove_all(m_root);
  }
  void WriteUserDirs(const std::string& configDir, const std::string& text) {
    std::filesystem::create_directories(configDir);
    std::ofstream(configDir + "/user-dirs.dirs") << text;
  }
  // A variable that a test changes has to be listed here, or its value leaks into the tests that
  // run after it.
  static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
  std::string m_root;
};

// Sources are added from weakest to strongest without removing the earlier ones, so each new
// result shows that the stronger source wins.
TEST_F(UserDirsPictures, FileThenEnvironmentThenHomePictures) {
  const std::string home = m_root + "/home";
  EXPECT_EQ(Engine::UserDirs::PicturesDir(), home + "/Pictures");
  // The root and relative paths are passed over, and the result falls through to the home folder
  // as if the variable were not set.
  for (const char* unusable : {"/", "//", "Pictures", "./Pictures"}) {
    setenv("XDG_PICTURES_DIR", unusable, 1);
    EXPECT_EQ(Engine::UserDirs::PicturesDir(), home + "/Pictures") << unusable;
  }
  setenv("XDG_PICTURES_DIR", "/env/pictures", 1);
  EXPECT_EQ(Engine::UserDirs::PicturesDir(), "/env/pictures");
  // The variable still holds /env/pictures here, so this shows the file taking precedence over it.
  WriteUserDirs(home + "/.config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(Engine::UserDirs::PicturesDir(), home + "/Bilder");
}

TEST_F(UserDirsPictures, ConfigHomeIsFollowedWhenAbsolute) {
  const std::string home = m_root + "/home";
  // Both files exist with different folders, so the result tells which one was read: "Elsewhere"
  // for the redirected configuration, "Default" for .config under the home folder.
  WriteUserDirs(home + "/.config", "XDG_PICTURES_DIR=\"$HOME/Default\"\n");
  WriteUserDirs(m_root + "/config", "XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n");
  setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
  EXPECT_EQ(Engine::UserDirs::PicturesDir(), home + "/Elsewhere");
  setenv("XDG_CONFIG_HOME", "config", 1);  // relative: ignored, as the base directory rules ask
  EXPECT_EQ(Engine::UserDirs::PicturesDir(), home + "/Default");
}

}  // namespace
