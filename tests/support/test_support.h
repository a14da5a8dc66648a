#pragma once
// Shared fixtures: a clean engine per test, on the virtual clock, with a
// temporary persistent data folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"

namespace Marrowfen::Testing {

class EngineTest : public ::testing::Test {
 public:
  // A checkout path (tests/fixtures/..., content/...).
  static std::string SourcePath(const std::string& relative);
  // The build's message catalogues (po/), for tests in other languages.
  static std::string LocaleDir();

 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs n frames of the frame loop.
  void Frames(int n) { Engine::App::RunFrames(n); }
  std::string DataDir() const { return m_dataDir; }

 private:
  std::string m_dataDir;
};

// A fresh empty temporary folder, removed by the caller or at exit.
std::string MakeTempDir(const std::string& prefix = "marrowfen-test");

}  // namespace Marrowfen::Testing
