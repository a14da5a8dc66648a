// A full disk: the data folder on a small tmpfs that is then filled up.
// Every write fails with a log line naming the file and the reason, nothing
// is reported as saved, the picture saved before is untouched, no temporary
// file stays behind and the databases stay whole. Mounting needs the right
// to mount (root, or a user namespace); where the machine refuses, the test
// is skipped with the reason.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/fault/fault_run.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

namespace fs = std::filesystem;

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = MakeTempDir("marrowfen-full-disk");
    fs::create_directories(m_dir + "/disk");
    if (mount("tmpfs", (m_dir + "/disk").c_str(), "tmpfs", 0, "size=512k") != 0)
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); the full disk is not tried";
    m_mounted = true;
  }
  void TearDown() override {
    if (m_mounted) umount2((m_dir + "/disk").c_str(), MNT_DETACH);
    if (!HasFailure()) fs::remove_all(m_dir);
  }
  std::optional<int> Play(const std::string& name, const std::string& steps) {
    WriteFile(m_dir + "/" + name + ".json", "[" + steps + "]");
    ProgramProcess run(PaintingRun(m_dir + "/disk/data", m_dir + "/" + name + ".json"), m_dir + "/" + name + ".log");
    return run.Wait(120);  // a hang fails; a busy machine is slow
  }
  // Writes a filler file until the disk refuses another byte.
  void FillTheDisk() {
    std::ofstream filler(m_dir + "/disk/filler", std::ios::binary);
    std::string block(4096, 'x');
    while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
    }
    std::ofstream(m_dir + "/disk/crumbs", std::ios::binary) << std::string(4096, 'y');
  }
  std::string m_dir;
  bool m_mounted = false;
};

TEST_F(FullDisk, EveryWriteFailsWithTheFileAndTheReasonAndNothingIsLost) {
  const std::string saved = m_dir + "/disk/data/Store/Colonel_Wemby-0-0.png";
  ASSERT_EQ(Play("before", PaintingSteps() + R"(, {"waitFrames": 10}, {"quit": true})"), 0);
  const std::string before = ReadFile(saved);
  ASSERT_FALSE(before.empty());

  FillTheDisk();
  ASSERT_EQ(Play("full", PaintingSteps() + R"(,
    {"drag": {"from": [140, 150], "to": [150, 140], "seconds": 0.2}}, {"waitFrames": 5},
    {"tap": "Capture Button"}, {"wait": 5}, {"quit": true})"),
            0)
      << ReadFile(m_dir + "/full.log");
  const std::string log = ReadFile(m_dir + "/full.log");
  EXPECT_NE(log.find("[PaintingCanvasController] Saving the drawing failed: " + saved + ": No space left on device"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Saved image to gallery Successfully!"), std::string::npos)
      << "a failed capture was reported saved";
  EXPECT_NE(log.find("[GalleryService] Cannot write "), std::string::npos) << log;
  EXPECT_TRUE(ReadFile(saved) == before) << "the picture saved before the disk filled changed";
  EXPECT_EQ(TemporaryFiles(m_dir + "/disk"), std::vector<std::string>{});
  EXPECT_EQ(UndecodableImages(m_dir + "/disk"), std::vector<std::string>{});
  // SQLite needs room for its journal even to check: the check runs once the disk has room again.
  fs::remove(m_dir + "/disk/filler");
  EXPECT_EQ(DamagedDatabases(m_dir + "/disk"), std::vector<std::string>{});
}

}  // namespace
}  // namespace Marrowfen::Testing
