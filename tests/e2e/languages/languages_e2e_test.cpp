// Every scene in every language, end to end: the words change and stay
// inside their boxes on a 4:3, a wide and a tall screen; the grown-ups'
// language switch shows at once and holds over a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/storage/preferences_store.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

class LanguagesEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = MakeTempDir("marrowfen-languages-e2e"); }
  void TearDown() override {
    Engine::PreferencesStore::Close();
    if (!std::getenv("MARROWFEN_KEEP_E2E")) std::filesystem::remove_all(m_dir);
  }
  // Runs `scene` headless under LANGUAGE=`language` with `steps`; returns the exit status.
  int Run(const std::string& language, const std::string& scene, const std::string& size, const std::string& steps,
          const std::string& data) {
    const std::string script = m_dir + "/script.json";
    std::ofstream(script) << R"({"steps": [)" + steps + R"(, {"quit": true}]})";
    const std::string command = "LANGUAGE=" + language + " " + std::string(MARROWFEN_PROGRAM) + " --headless --size " +
                                size + " --scene " + scene + " --data-dir " + data + " --script " + script + " --log " +
                                m_dir + "/run.log 2>/dev/null";
    return std::system(command.c_str());
  }
  std::string Log() const { return Engine::Files::ReadText(m_dir + "/run.log").value_or(""); }
  static std::string Bytes(const std::string& path) { return Engine::Files::ReadText(path).value_or(""); }
  std::string m_dir;
};

TEST_F(LanguagesEndToEnd, EveryScreenShowsItsLanguageWithEveryLabelInsideItsBox) {
  struct Scene {
    const char* name;
    bool words;  // words show on it at this moment (the map is showing a friend's video)
  };
  const Scene scenes[] = {{"s01_MainMenu", true}, {"s02_GrownUps", true}, {"s03_ComputerMap", false},
                          {"s04_Painting", true}, {"s05_Book", true},     {"s06_MyPictures", true}};
  const char* languages[] = {"cy", "es", "fr", "de", "ca"};
  const char* shapes[] = {"512x384", "780x360", "384x512"};
  for (const Scene& scene : scenes) {
    for (const char* shape : shapes) {
      const std::string where = std::string(scene.name) + " at " + shape;
      const auto shot = [&](const std::string& language) {
        const std::string path = m_dir + "/" + scene.name + "_" + shape + "_" + language + ".png";
        EXPECT_EQ(Run(language, scene.name, shape, R"({"wait": 6}, {"screenshot": ")" + path + R"("})",
                      m_dir + "/data-" + language),
                  0)
            << where << " in " << language << "\n"
            << Log();
        EXPECT_EQ(Log().find("cannot fit"), std::string::npos) << where << " in " << language << "\n" << Log();
        return Bytes(path);
      };
      const std::string english = shot("en");
      ASSERT_FALSE(english.empty()) << where;
      for (const char* language : languages) {
        const std::string other = shot(language);
        ASSERT_FALSE(other.empty()) << where << " in " << language;
        EXPECT_EQ(other != english, scene.words) << where << " in " << language;
      }
    }
  }
}

// A language set by the settings shows from the first frame of whichever
// scene starts, exactly as the same language from the environment does.
TEST_F(LanguagesEndToEnd, ASetLanguageShowsOnTheFirstSceneAsTheSystemsDoes) {
  const auto shot = [&](const std::string& environment, const std::string& option, const std::string& name) {
    const std::string path = m_dir + "/" + name + ".png";
    const std::string script = m_dir + "/" + name + ".json";
    std::ofstream(script) << R"({"steps": [{"wait": 3}, {"screenshot": ")" + path + R"("}, {"quit": true}]})";
    const std::string command = "LANGUAGE=" + environment + " " + std::string(MARROWFEN_PROGRAM) +
                                " --headless --size 512x384 --scene s04_Painting " + option + " --data-dir " + m_dir +
                                "/data-" + name + " --script " + script + " --log " + m_dir + "/run.log 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << name << "\n" << Log();
    return Bytes(path);
  };
  const std::string fromSystem = shot("cy", "", "system");
  ASSERT_FALSE(fromSystem.empty());
  EXPECT_EQ(shot("en", "--language cy", "option"), fromSystem) << "the page's title was built in English";
}

TEST_F(LanguagesEndToEnd, TheLanguageSwitchChangesTheWordsAtOnceAndHoldsOverARestart) {
  const std::string data = m_dir + "/data";
  ASSERT_EQ(Run("en", "s02_GrownUps", "512x384",
                R"({"wait": 2}, {"screenshot": ")" + m_dir + R"(/before.png"}, {"tap": "LanguageButton"},
                   {"waitFrames": 2}, {"screenshot": ")" +
                    m_dir + R"(/after.png"})",
                data),
            0)
      << Log();
  EXPECT_NE(Log().find("[Language] Showing ca (chosen)"), std::string::npos) << Log();
  EXPECT_NE(Bytes(m_dir + "/before.png"), Bytes(m_dir + "/after.png")) << "the panel's words changed at once";

  Engine::Application::SetPersistentDataPath(data);
  EXPECT_EQ(Engine::PreferencesStore::GetInt("Language", 0), 'c' * 256 + 'a');
  Engine::PreferencesStore::Close();

  // Started again on an English system, the game keeps the grown-ups' choice.
  ASSERT_EQ(Run("en", "s01_MainMenu", "512x384", R"({"wait": 3})", data), 0) << Log();
  EXPECT_NE(Log().find("[Language] Showing ca (chosen)"), std::string::npos) << Log();
}

}  // namespace
}  // namespace Marrowfen::Testing
