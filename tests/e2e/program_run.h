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

#include "engine/core/application.h"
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
  // Plays `script` headless at `size` (e.g. "320x240") with any `extra`
  // options; returns the exit status. Each run's log replaces the last.
  int Run(const std::string& script, const std::string& size, const std::string& extra = "") {
    const std::string path = m_dir + "/script.json";
    std::ofstream(path) << script;
    const std::string command = std::string(MARROWFEN_PROGRAM) + " --headless --size " + size + " " + extra +
                                " --data-dir " + m_dir + "/data --script " + path + " --log " + m_dir +
                                "/run.log 2>/dev/null";
    return std::system(command.c_str());
  }
  // Every analytics event of the run, in order.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::istringstream lines(Engine::Files::ReadText(m_dir + "/data/analytics.jsonl").value_or(""));
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // The profile list the run left in the save-data store.
  nlohmann::json StoredProfiles() const {
    Engine::Application::SetPersistentDataPath(m_dir + "/data");
    auto text = Engine::SaveDataStore::LoadJson("Profiles");
    Engine::SaveDataStore::Close();
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  }
  // How many lines of the last run's log contain `fragment`.
  int CountInLog(const std::string& fragment) const {
    std::istringstream lines(Engine::Files::ReadText(m_dir + "/run.log").value_or(""));
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(fragment) != std::string::npos;
    return n;
  }
  std::string m_dir;
};

}  // namespace Marrowfen::Testing
