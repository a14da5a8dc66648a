/*
 * Starts each fixture test from a reset engine with a virtual clock, a fixed random seed and its
 * own data folder, which is deleted after the engine is reset again.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>

namespace Marrowfen::Testing {

std::string MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs the string's writable buffer.
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

std::string EngineTest::SourcePath(const std::string& relative) {
  // Without the variable, paths resolve against the working directory.
  const char* root = std::getenv("MARROWFEN_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

void EngineTest::SetUp() {
  Engine::App::Reset();
  Engine::Time::SetClock(std::make_shared<Engine::VirtualClock>(1.0 / 60.0));
  Engine::Time::SetTimeScale(1.0f);
  Engine::Random::InitState(1234);
  m_dataDir = MakeTempDir();
  Engine::Application::SetPersistentDataPath(m_dataDir);
  Engine::Application::SetContentPath(SourcePath("content"));
  Engine::Language::Init({});  // English, without catalogues
}

std::string EngineTest::LocaleDir() { return MARROWFEN_LOCALE_DIR; }

void EngineTest::TearDown() {
  Engine::App::Reset();
  // The error_code overload reports a failed removal here instead of throwing.
  std::error_code ec;
  std::filesystem::remove_all(m_dataDir, ec);
}

}  // namespace Marrowfen::Testing
