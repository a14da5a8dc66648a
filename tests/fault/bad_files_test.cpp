// Something other than a good file where the program expects one: a folder,
// a FIFO (whose open would block for ever) or a damaged picture in place of
// content files, and in place of the saved canvas. Each run must end within
// its time limit (60 s) with exit code 0, and each bad file gets one log line that
// names it and the problem.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/fault/fault_run.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

namespace fs = std::filesystem;

enum class Bad { Folder, Fifo, Damaged };

struct Replacement {
  const char* file;  // under the content folder, or under the data folder when `saved`
  Bad bad;
  const char* reason;  // the log line names the file and says this
  bool saved = false;
};

struct RunCase {
  const char* label;
  const char* scene;
  std::vector<Replacement> replacements;
};

void Replace(const std::string& path, Bad bad) {
  std::string damaged = ReadFile(path).substr(0, 300);  // a PNG cut off in its first chunk
  fs::create_directories(fs::path(path).parent_path());
  fs::remove(path);
  if (bad == Bad::Folder) fs::create_directory(path);
  if (bad == Bad::Fifo) {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  }
  if (bad == Bad::Damaged) WriteFile(path, damaged);
}

// The line of `log` that mentions `file`, or "".
std::string LineNaming(const std::string& log, const std::string& file) {
  size_t at = log.find(file);
  if (at == std::string::npos) return "";
  size_t start = log.rfind('\n', at), end = log.find('\n', at);
  return log.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

TEST(BadFiles, FoldersFifosAndDamagedPicturesAreNamedAndTheGameGoesOn) {
  const RunCase runs[] = {
      {"painting_ui", "s04_Painting",
       {{"painting/ui/button.png", Bad::Folder, "it is a folder, not a file"},
        {"painting/ui/icon_bucket.png", Bad::Fifo, "it is not a regular file"},
        {"painting/ui/cloud.png", Bad::Damaged, "cannot be read: "}}},
      {"page_config_folder", "s04_Painting",
       {{"pages/characters/PaintingConfig-Colonel_Wemby-0.json", Bad::Folder, "it is a folder, not a file"}}},
      {"page_config_fifo", "s04_Painting",
       {{"pages/characters/PaintingConfig-Colonel_Wemby-0.json", Bad::Fifo, "it is not a regular file"}}},
      {"map_art", "s03_ComputerMap",
       {{"map/map.png", Bad::Damaged, "cannot be read: "}, {"map/arrow.png", Bad::Fifo, "it is not a regular file"}}},
      {"saved_canvas_folder", "s04_Painting",
       {{"Store/Colonel_Wemby-0-0.png", Bad::Folder, "cannot be read (it is a folder, not a file)", true}}},
      {"saved_canvas_fifo", "s04_Painting",
       {{"Store/Colonel_Wemby-0-0.png", Bad::Fifo, "cannot be read (it is not a regular file)", true}}},
  };
  const std::string dir = MakeTempDir("marrowfen-bad-files");
  for (const RunCase& run : runs) {
    SCOPED_TRACE(run.label);
    const std::string content = dir + "/" + run.label + "/content", data = dir + "/" + run.label + "/data";
    fs::create_directories(data);
    fs::copy(EngineTest::SourcePath("content"), content, fs::copy_options::recursive);
    for (const Replacement& r : run.replacements) Replace((r.saved ? data : content) + "/" + r.file, r.bad);
    const std::string log = dir + "/" + run.label + ".log";
    ProgramProcess program({"--headless", "--scene", run.scene, "--size", "512x384", "--frames", "60",
                            "--data-dir", data},
                           log, content);
    EXPECT_EQ(program.Wait(60), 0) << "hung or failed; see " << log;
    const std::string text = ReadFile(log);
    for (const Replacement& r : run.replacements) {
      const std::string line = LineNaming(text, r.file);
      EXPECT_NE(line.find(r.reason), std::string::npos) << r.file << " is not named with the reason: '" << line << "'";
      EXPECT_EQ(line.find("[Texture2D]"), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("[Texture2D] LoadImage"), std::string::npos) << "a half line without the file";
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace Marrowfen::Testing
