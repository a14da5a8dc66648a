// kill -9 at twenty moments of a run that paints and captures: at fixed
// times through the run, and the instant the run's first, second, ...
// temporary file appears (a canvas PNG, the gallery picture, ...). After
// every kill each picture decodes and each database passes its integrity
// check; a relaunch removes the temporary files the kill left and shows the
// last saved picture again.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/files.h"
#include "engine/image/image.h"
#include "tests/fault/fault_run.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPaintAndCapture = R"([
  {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
  {"wait": 1},
  {"tap": "Tool-Marker"},
  {"drag": {"from": [130, 161], "to": [330, 161], "seconds": 0.3}},
  {"waitFrames": 3},
  {"drag": {"from": [200, 300], "to": [300, 320], "seconds": 0.3}},
  {"tap": "Capture Button"},
  {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 6}},
  {"quit": true}])";

// The relaunch: the page as it loads, then quit.
constexpr const char* kLook = R"([
  {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
  {"screenshot": "SHOT"},
  {"quit": true}])";

struct Moment {
  double seconds = 0;  // kill this long after the start...
  int temporary = 0;   // ...or when this many temporary files have appeared (from 1)
};

// Folders the run writes temporary files into.
std::vector<std::string> WatchedFolders(const std::string& data) {
  return {data, data + "/Store", data + "/Icons", data + "/Pictures", data + "/Pictures/Marrowfen"};
}

// Waits until the `n`th temporary file is created in `folders`, or the run ends or 20 s pass.
bool WaitForTemporary(ProgramProcess& run, int inotify, int n) {
  int seen = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  alignas(inotify_event) char buffer[8192];
  while (run.Running() && std::chrono::steady_clock::now() < until) {
    pollfd p{inotify, POLLIN, 0};
    if (poll(&p, 1, 5) <= 0) continue;
    ssize_t len = read(inotify, buffer, sizeof buffer);
    for (ssize_t at = 0; at < len;) {
      auto* e = reinterpret_cast<inotify_event*>(buffer + at);
      if (e->len > 0 && std::string(e->name).find(".tmp-") != std::string::npos && ++seen == n) return true;
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
  }
  return false;
}

struct Outcome {
  std::string label;
  bool killed = false;
  int temporariesLeft = 0;  // by the kill, before the relaunch
};

// Kills one run at `m` in the data folder `data` (kept across kills) and checks what it left.
Outcome KillAndCheck(const std::string& dir, const std::string& data, const Moment& m, int index) {
  Outcome out;
  out.label = "kill " + std::to_string(index) +
              (m.temporary ? " at temporary file " + std::to_string(m.temporary)
                           : " at " + std::to_string(int(m.seconds * 1000)) + " ms");
  SCOPED_TRACE(out.label);
  const std::string script = dir + "/paint.json";
  for (const std::string& f : WatchedFolders(data)) fs::create_directories(f);
  int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  for (const std::string& f : WatchedFolders(data)) inotify_add_watch(inotify, f.c_str(), IN_CREATE | IN_MOVED_TO);
  const std::string log = dir + "/kill" + std::to_string(index) + ".log";
  ProgramProcess run(PaintingRun(data, script), log);
  if (m.temporary) {
    WaitForTemporary(run, inotify, m.temporary);
  } else {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(m.seconds);
    while (run.Running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  out.killed = run.Running();
  run.Signal(SIGKILL);
  run.Wait(10);
  close(inotify);
  out.temporariesLeft = int(TemporaryFiles(data).size());

  EXPECT_EQ(UndecodableImages(data), std::vector<std::string>{});
  EXPECT_EQ(DamagedDatabases(data), std::vector<std::string>{});

  const std::string look = dir + "/look.json", shot = dir + "/look" + std::to_string(index) + ".png";
  std::string steps = kLook;
  steps.replace(steps.find("SHOT"), 4, shot);
  WriteFile(look, steps);
  const std::string lookLog = dir + "/look" + std::to_string(index) + ".log";
  ProgramProcess relaunch(PaintingRun(data, look), lookLog);
  EXPECT_EQ(relaunch.Wait(60), 0) << "see " << lookLog;
  EXPECT_EQ(TemporaryFiles(data), std::vector<std::string>{}) << "the relaunch left temporary files";
  EXPECT_EQ(ReadFile(lookLog).find("cannot be read"), std::string::npos) << "see " << lookLog;
  EXPECT_EQ(UndecodableImages(data), std::vector<std::string>{});
  EXPECT_EQ(DamagedDatabases(data), std::vector<std::string>{});
  // Every saved canvas holds the first line, left of the walrus at screen (140, 161): it must show again.
  if (fs::exists(data + "/Store/Colonel_Wemby-0-0.png")) {
    Engine::ImageData image;
    std::string error;
    auto bytes = Engine::Files::ReadBytes(shot);
    EXPECT_TRUE(bytes && Engine::ImageDecoder::Decode(*bytes, image, error)) << shot << ": " << error;
    if (!image.Empty()) {
      const uint8_t* p = image.Row(161) + 140 * image.channels;  // rows run bottom-up
      EXPECT_TRUE(std::abs(p[0] - 0x6A) < 60 && std::abs(p[1] - 0xD3) < 60 && std::abs(p[2] - 0x7B) < 60)
          << "the saved line is not back on the page: " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
  }
  return out;
}

TEST(KillNine, TwentyKillsLeaveEveryFileWholeAndTheSavedPictureComesBack) {
  const std::string dir = MakeTempDir("marrowfen-kill");
  // The timed kills spread over the length of an undisturbed run, measured
  // first: how long the run takes depends on the machine and the renderer.
  fs::create_directories(dir + "/timing");
  WriteFile(dir + "/timing/paint.json", kPaintAndCapture);
  const auto start = std::chrono::steady_clock::now();
  ProgramProcess timing(PaintingRun(dir + "/timing/data", dir + "/timing/paint.json"), dir + "/timing/run.log");
  ASSERT_EQ(timing.Wait(60), 0) << "see " << dir << "/timing/run.log";
  const double length = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::vector<Moment> moments;
  for (int i = 0; i < 14; ++i) moments.push_back({length * (0.03 + i * 0.065), 0});
  for (int n = 1; n <= 6; ++n) moments.push_back({0, n});
  // Two sequences side by side, each in its own folder, each keeping its data across its kills.
  std::vector<Outcome> outcomes(moments.size());
  auto sequence = [&](int which) {
    const std::string seqDir = dir + "/" + std::to_string(which);
    fs::create_directories(seqDir);
    WriteFile(seqDir + "/paint.json", kPaintAndCapture);
    for (size_t i = which; i < moments.size(); i += 2)
      outcomes[i] = KillAndCheck(seqDir, seqDir + "/data", moments[i], int(i));
  };
  std::thread second(sequence, 1);
  sequence(0);
  second.join();
  int killed = 0, whileTemporary = 0;
  for (const Outcome& o : outcomes) {
    killed += o.killed;
    whileTemporary += o.temporariesLeft > 0;
  }
  // Most moments fall inside the run, and some kills must land while a temporary file exists.
  EXPECT_GE(killed, 12);
  EXPECT_GE(whileTemporary, 1);
  std::printf("[kill] %d of %zu kills landed inside the run, %d left a temporary file\n", killed, outcomes.size(),
              whileTemporary);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace Marrowfen::Testing
