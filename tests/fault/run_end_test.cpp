// However a run ends, the line being drawn ends and its picture is saved:
// a script's quit in the very frame the finger lifts, and SIGTERM while the
// finger is still down.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "tests/fault/fault_run.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

namespace fs = std::filesystem;

const std::string kSaved = "/Store/Colonel_Wemby-0-0.png";

class RunEnd : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = MakeTempDir("marrowfen-run-end"); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_dir);
  }
  // Plays `steps` in a new data folder `name`; returns the exit code.
  std::optional<int> Play(const std::string& name, const std::string& steps) {
    const std::string script = m_dir + "/" + name + ".json";
    WriteFile(script, "[" + steps + "]");
    ProgramProcess run(PaintingRun(m_dir + "/" + name, script), m_dir + "/" + name + ".log");
    return run.Wait(120);  // a hang fails; a busy machine is slow
  }
  std::string m_dir;
};

TEST_F(RunEnd, QuitInTheFrameTheFingerLiftsSavesTheWholeLine) {
  ASSERT_EQ(Play("at_lift", PaintingSteps() + R"(, {"quit": true})"), 0);
  ASSERT_EQ(Play("later", PaintingSteps() + R"(, {"waitFrames": 10}, {"quit": true})"), 0);
  const std::string atLift = ReadFile(m_dir + "/at_lift" + kSaved), later = ReadFile(m_dir + "/later" + kSaved);
  ASSERT_FALSE(later.empty());
  EXPECT_TRUE(atLift == later) << "the picture saved on a quit at the lift differs from one saved later";
}

TEST_F(RunEnd, SigtermWhileTheFingerIsDownEndsAndSavesTheLine) {
  const std::string script = m_dir + "/long.json";
  // The screenshot marks the frame before the finger goes down; the drag then lasts ten minutes.
  WriteFile(script, R"([{"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
    {"wait": 1}, {"tap": "Tool-Marker"}, {"screenshot": ")" + m_dir + R"(/down.png"},
    {"drag": {"from": [130, 161], "to": [330, 161], "seconds": 600}}])");
  ProgramProcess run(PaintingRun(m_dir + "/data", script), m_dir + "/long.log");
  for (int i = 0; i < 3000 && !fs::exists(m_dir + "/down.png") && run.Running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(m_dir + "/down.png")) << ReadFile(m_dir + "/long.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(run.Running()) << "the drag ended before the signal";
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(60), 0) << ReadFile(m_dir + "/long.log");
  EXPECT_TRUE(UndecodableImages(m_dir + "/data").empty());
  EXPECT_TRUE(fs::exists(m_dir + "/data" + kSaved)) << "the line was not saved";
  EXPECT_EQ(ReadFile(m_dir + "/long.log").find("still pending"), std::string::npos);
}

}  // namespace
}  // namespace Marrowfen::Testing
