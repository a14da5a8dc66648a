// A saved picture must survive a power cut: its bytes are synced before the
// rename into place, and the folder after it, or the folder's old entry can
// come back. Watched from outside with strace on a run that saves a line;
// skipped where strace is missing or may not trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "tests/fault/fault_run.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

namespace fs = std::filesystem;

TEST(Durability, EveryAtomicWriteSyncsTheFileThenItsFolder) {
  if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is missing or cannot trace here";
  const std::string dir = MakeTempDir("marrowfen-durability");
  WriteFile(dir + "/paint.json", "[" + PaintingSteps() + R"(, {"waitFrames": 10}, {"quit": true}])");
  // LeakSanitizer cannot run under ptrace; the sanitizer build keeps its other checks.
  std::string command =
      "ASAN_OPTIONS=detect_leaks=0 timeout 120 strace -f -y -qq -e trace=rename,renameat,renameat2,fsync -o " + dir +
      "/trace.txt " + MARROWFEN_PROGRAM;
  for (const std::string& a : PaintingRun(fs::absolute(dir + "/data").string(), dir + "/paint.json"))
    command += " " + a;
  ASSERT_EQ(std::system((command + " > " + dir + "/run.log 2>&1").c_str()), 0) << ReadFile(dir + "/run.log");

  // Per thread: "fsync(fd</…/x.png.tmp-…>)", "rename(tmp, dest)", then "fsync(fd</folder of dest>)".
  const std::regex fsync(R"re((\d+)\s+fsync\(\d+<([^>]*)>\))re");
  const std::regex rename(R"re((\d+)\s+rename\w*\(.*"([^"]*\.tmp-[^"]*)", .*"([^"]*)"\))re");
  std::map<std::string, std::string> syncedFile, awaitingFolder;  // by thread
  int renames = 0, durable = 0;
  std::istringstream trace(ReadFile(dir + "/trace.txt"));
  for (std::string line; std::getline(trace, line);) {
    std::smatch m;
    if (std::regex_search(line, m, rename)) {
      ++renames;
      const std::string tid = m[1], tmp = m[2], dest = m[3];
      EXPECT_EQ(fs::path(syncedFile[tid]).filename(), fs::path(tmp).filename())
          << "renamed before its bytes were synced: " << line;
      awaitingFolder[tid] = fs::absolute(fs::path(dest).parent_path()).lexically_normal().string();
    } else if (std::regex_search(line, m, fsync)) {
      const std::string tid = m[1], path = m[2];
      syncedFile[tid] = path;
      if (awaitingFolder.count(tid) && fs::path(path).lexically_normal() == fs::path(awaitingFolder[tid])) {
        ++durable;
        awaitingFolder.erase(tid);
      }
    }
  }
  EXPECT_GE(renames, 1) << "the run saved nothing";
  EXPECT_EQ(durable, renames) << "a rename was not followed by a sync of its folder; see " << dir << "/trace.txt";
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace Marrowfen::Testing
