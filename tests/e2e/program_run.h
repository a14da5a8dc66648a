#pragma once
// A fixture for end-to-end runs of the marrowfen program: a temporary folder
// holding the script, the data folder and the log, and the analytics events
// the run left behind. The including test defines MARROWFEN_PROGRAM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/storage/save_data_store.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = MakeTempDir("marrowfen-e2e"); }
  void TearDown() override {
    Engine::SaveDataStore::Close();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  // Plays `script` headless at `size` (e.g. "320x240"); returns the exit status.
  int Run(const std::string& script, const std::string& size) {
    const std::string path = m_dir + "/script.json";
    std::ofstream(path) << script;
    const std::string command = std::string(MARROWFEN_PROGRAM) + " --headless --size " + size + " --data-dir " + m_dir +
                                "/data --script " + path + " --log " + m_dir + "/run.log 2>/dev/null";
    return std::system(command.c_str());
  }
  // Every analytics event of the run, in order.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::istringstream lines(Engine::Files::ReadText(m_dir + "/data/analytics.jsonl").value_or(""));
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::string m_dir;
};

}  // namespace Marrowfen::Testing
