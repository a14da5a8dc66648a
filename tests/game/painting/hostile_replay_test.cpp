// Damaged and hostile replays of an album picture, played through the real
// "My pictures" scene: each is refused when it is read (one log line naming
// its file and what is wrong; the picture shows without its replay button)
// or plays to its end within bounded time and memory. Each case runs in a
// child process of this test program under a memory limit (an
// address-space limit, or AddressSanitizer's own limits in a sanitized
// build, whose shadow memory an address-space limit would not leave room
// for) and a time limit, so a fault shows as a failed case, not as a test
// run that takes the machine's memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/painting/painting_picture_replay.h"
#include "painting/canvas/painting_replay_link.h"
#include "painting/canvas/painting_stroke_record.h"
#include "tests/game/painting/picture_replay_fixture.h"

namespace Marrowfen::Testing {
namespace {

using FernHall::Games::Painting::PaintingReplayLink;
using FernHall::Games::Painting::PaintingStrokeRecord;
namespace fs = std::filesystem;

constexpr const char* kCaseVariable = "MARROWFEN_HOSTILE_CASE";
constexpr const char* kDataVariable = "MARROWFEN_HOSTILE_DATA";
constexpr long kMemoryLimitMb = 2048;  // what a child may take, all of it
constexpr unsigned kSecondsLimit = 240;

// The genuine replay of the picture the test painted, which each case
// damages in its own way.
struct Genuine {
  std::string folder;  // the Replays folder
  std::string stem;    // the picture's stem
  nlohmann::json link;
  std::vector<uint8_t> record;
  PaintingStrokeRecord::LineStart start;  // a line start of the genuine record

  std::string RecordPath(int index) const { return folder + "/" + stem + "-" + std::to_string(index) + ".strokes"; }
  std::string LinkPath() const { return folder + "/" + stem + ".json"; }
  void WriteRecord(int index, const std::vector<uint8_t>& bytes) const {
    ASSERT_TRUE(Engine::Files::WriteAtomic(RecordPath(index), bytes));
  }
  void WriteLink(const nlohmann::json& json) const { ASSERT_TRUE(Engine::Files::WriteAtomic(LinkPath(), json.dump())); }
  // A link to a page of two canvases, at `a` and `b`, each with the genuine record.
  void WriteTwoCanvases(Engine::Vector2 a, Engine::Vector2 b) const {
    nlohmann::json link = this->link;
    link["page"] = "Fixtures/TwoCanvases";
    nlohmann::json second = link["canvases"][0];
    link["canvases"][0]["position"] = {a.x, a.y};
    second["index"] = 1;
    second["position"] = {b.x, b.y};
    second["strokes"] = stem + "-1.strokes";
    link["canvases"].push_back(second);
    WriteRecord(1, record);
    WriteLink(link);
  }
  // A record of one line from `from` through `to`, with `start` changed by `change`.
  std::vector<uint8_t> Line(Engine::Vector2 from, Engine::Vector2 to, float time = 1,
                            const std::function<void(PaintingStrokeRecord::LineStart&)>& change = {}) const {
    PaintingStrokeRecord record;
    record.AddVisit();
    PaintingStrokeRecord::LineStart s = start;
    if (change) change(s);
    record.AddBegin(1, s, 1, from);
    record.Add(PaintingStrokeRecord::EventType::Pass);
    record.AddPoint(1, time, to, s.scale);
    record.Add(PaintingStrokeRecord::EventType::Pass);
    record.AddEnd(1, time + 0.1f, from, s.scale);
    record.Add(PaintingStrokeRecord::EventType::Pass);
    return record.Bytes();
  }
};

enum class Outcome { Refused, Plays, RefusedOrPlays };

struct HostileCase {
  const char* name;
  Outcome outcome;
  const char* reason;  // in the one log line of a refusal
  std::function<void(const Genuine&)> write;
};

const std::vector<HostileCase>& Cases() {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  static const std::vector<HostileCase> cases = {
      {"FarCoordinates", Outcome::Refused, "a position",
       [](const Genuine& g) {
         g.WriteRecord(0, g.Line({0, 0}, {1e30f, 0}));
       }},
      {"StrokeToTheEdgeOfReachAtTheFinestSpacing", Outcome::Plays, "",
       [](const Genuine& g) {
         g.WriteRecord(0, g.Line({-60000, -60000}, {60000, 60000}, 1, [](auto& s) { s.spacing = 0.25f; }));
       }},
      {"TinySpacing", Outcome::Refused, "a spacing",
       [](const Genuine& g) {
         g.WriteRecord(0, g.Line({0, 0}, {10, 0}, 1, [](auto& s) { s.spacing = 1e-30f; }));
       }},
      {"ZeroSpacing", Outcome::Refused, "a spacing",
       [](const Genuine& g) {
         g.WriteRecord(0, g.Line({0, 0}, {10, 0}, 1, [](auto& s) { s.spacing = 0; }));
       }},
      {"NaNTime", Outcome::Refused, "a time",
       [=](const Genuine& g) {
         g.WriteRecord(0, g.Line({0, 0}, {10, 0}, nan));
       }},
      {"InfiniteTime", Outcome::Refused, "a time",
       [=](const Genuine& g) {
         g.WriteRecord(0, g.Line({0, 0}, {10, 0}, inf));
       }},
      {"TimeGoingBack", Outcome::Refused, "goes back",
       [](const Genuine& g) {
         g.WriteRecord(0, g.Line({0, 0}, {10, 0}, 0.5f));
       }},
      {"FlippedBit", Outcome::RefusedOrPlays, "",
       [](const Genuine& g) {
         std::vector<uint8_t> bytes = g.record;
         bytes[std::min<size_t>(104, bytes.size() - 1)] ^= 1 << 5;  // x = -185.3 became -3.4e21
         g.WriteRecord(0, bytes);
       }},
      {"TwoCanvasesFarApart", Outcome::Refused, "canvases span",
       [](const Genuine& g) {
         g.WriteTwoCanvases({-60000, -60000}, {60000, 60000});
       }},
      {"TwoCanvasesSideBySide", Outcome::Plays, "",
       [](const Genuine& g) {
         g.WriteTwoCanvases({-100, 0}, {100, 0});
       }},
      {"SeventeenCanvases", Outcome::Refused, "canvases",
       [](const Genuine& g) {
         nlohmann::json link = g.link;
         for (int i = 1; i < 17; ++i) link["canvases"].push_back(link["canvases"][0]);
         g.WriteLink(link);
       }},
      {"TwoThousandEntries", Outcome::Refused, "larger than",
       [](const Genuine& g) {
         nlohmann::json link = g.link;
         for (int i = 1; i < 2000; ++i) link["canvases"].push_back(link["canvases"][0]);
         g.WriteLink(link);
       }},
      {"RepeatedIndex", Outcome::Refused, "twice",
       [](const Genuine& g) {
         nlohmann::json link = g.link;
         link["canvases"].push_back(link["canvases"][0]);
         g.WriteLink(link);
       }},
      {"FourMillionPoints", Outcome::Refused, "larger than",
       [](const Genuine& g) {
         PaintingStrokeRecord record;
         record.AddVisit();
         record.AddBegin(1, g.start, 1, {0, 0});
         for (int i = 0; i < 4'000'000; ++i) record.AddPoint(1, 1 + float(i) * 1e-3f, {float(i % 100), 0}, 1);
         record.AddEnd(1, 5000, {0, 0}, 1);
         g.WriteRecord(0, record.Bytes());
       }},
  };
  return cases;
}

class HostileReplayTest : public PictureReplayFixture {};

std::string PeakFile(const std::string& data) { return data + "/peak-mb"; }

// This process's peak memory (since its exec), for the parent to report.
void WritePeakMemory(const std::string& data) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      (void)Engine::Files::WriteAtomic(PeakFile(data), std::to_string(std::stol(line.substr(6)) / 1024));
}

// Runs the case named by kCaseVariable on the data folder named by
// kDataVariable: the parent wrote the case's files there.
class HostileReplayChild : public PictureReplayFixture {
 public:
  void TestBody() override {
    alarm(kSecondsLimit);  // a hang ends the child; the parent reports it
    const std::string name = std::getenv(kCaseVariable), data = std::getenv(kDataVariable);
    const HostileCase* c = nullptr;
    for (const HostileCase& each : Cases())
      if (name == each.name) c = &each;
    ASSERT_NE(c, nullptr) << name;
    Engine::Application::SetPersistentDataPath(data);
    Engine::GalleryService::SetPicturesPath(data + "/Pictures");
    // The game's content, and a page of two canvases beside the game's
    // pages (whose pictures it names) in a folder of its own.
    ASSERT_TRUE(Engine::AssetLoader::LoadCatalog(SourcePath("content/catalog.json")));
    const std::string pages = data + "/two-canvas-content";
    std::error_code ec;
    fs::create_directories(pages, ec);
    fs::create_symlink(fs::absolute(SourcePath("content/pages")), pages + "/pages", ec);
    fs::copy_file(SourcePath("tests/fixtures/replays/two_canvases.json"), pages + "/two_canvases.json",
                  fs::copy_options::overwrite_existing, ec);
    ASSERT_TRUE(Engine::Files::WriteAtomic(
        pages + "/catalog.json",
        std::string_view(
            R"({"assets": [{"address": "Fixtures/TwoCanvases", "guid": "a0000000000000000000000000000100",)"
            R"( "type": "PaintingPageConfig", "file": "two_canvases.json", "labels": []}]})")));
    ASSERT_TRUE(Engine::AssetLoader::LoadCatalog(pages + "/catalog.json"));
    Engine::LogCapture log;
    MFN::Gallery::MyPicturesGallery* gallery = OpenGallery();
    ASSERT_NE(gallery, nullptr);
    Tap("Tile0");
    Frames(2);
    ASSERT_EQ(gallery->viewing(), 0) << "the picture does not show";
    const bool offered = Find("ReplayPicture")->ActiveInHierarchy();
    if (offered) {
      Tap("ReplayPicture");
      for (int i = 0; i < 6000 && gallery->Replaying(); ++i) Frames(1);
      EXPECT_FALSE(gallery->Replaying()) << "the replay did not end";
    }
    std::vector<std::string> problems;
    for (const Engine::LogEntry& e : log.Entries())
      if (e.level == Engine::LogLevel::Warning || e.level == Engine::LogLevel::Error) problems.push_back(e.message);
    WritePeakMemory(data);
    switch (c->outcome) {
      case Outcome::Refused:
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "nothing logged" : problems[0]);
        EXPECT_NE(problems[0].find(c->reason), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(data), std::string::npos) << "the line names no file: " << problems[0];
        EXPECT_TRUE(!Find("ReplayPicture")->ActiveInHierarchy()) << "the replay is still offered";
        break;
      case Outcome::Plays:
        EXPECT_TRUE(offered);
        EXPECT_TRUE(problems.empty()) << problems[0];
        break;
      case Outcome::RefusedOrPlays: EXPECT_LE(problems.size(), 1u) << problems[0]; break;
    }
  }
};

const bool kChildRegistered = [] {
  if (!std::getenv(kCaseVariable) || !std::getenv(kDataVariable)) return false;
  ::testing::RegisterTest("HostileReplayChild", "PlaysTheCase", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> PictureReplayFixture* { return new HostileReplayChild; });
  return true;
}();

struct ChildEnd {
  int status = 0;
  long peakMb = 0;  // its own peak, as it wrote it
};

// This program again, running only the child test for `name`, with a limit
// on its memory that suits how it was built.
ChildEnd RunChild(const std::string& name, const std::string& data) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 12) != "ASAN_OPTIONS") env.emplace_back(*e);
  env.push_back(std::string(kCaseVariable) + "=" + name);
  env.push_back(std::string(kDataVariable) + "=" + data);
  const char* asan = std::getenv("ASAN_OPTIONS");
#if defined(__SANITIZE_ADDRESS__)
  // An allocation past the limit fails as it would without memory to give
  // (std::bad_alloc), and the whole process is stopped past the total.
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(kMemoryLimitMb) +
                ":hard_rss_limit_mb=" + std::to_string(kMemoryLimitMb));
#else
  if (asan) env.push_back(std::string("ASAN_OPTIONS=") + asan);
#endif
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string(), filter = "--gtest_filter=HostileReplayChild.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{rlim_t(kMemoryLimitMb) << 20, rlim_t(kMemoryLimitMb) << 20};
    setrlimit(RLIMIT_AS, &limit);
#endif
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  ChildEnd end;
  if (pid < 0 || waitpid(pid, &end.status, 0) != pid) end.status = -1;
  if (auto peak = Engine::Files::ReadText(PeakFile(data))) end.peakMb = std::stol(*peak);
  std::error_code ec;
  fs::remove(PeakFile(data), ec);
  return end;
}

TEST_F(HostileReplayTest, EachHostileReplayIsRefusedWhenReadOrPlaysWithinBoundedTimeAndMemory) {
  PaintAndCapture();
  ASSERT_EQ(Album().size(), 1u);
  Genuine g;
  g.folder = PaintingReplayLink::Folder();
  g.stem = fs::path(Album()[0]).stem().string();
  auto text = Engine::Files::ReadText(g.LinkPath());
  auto record = Engine::Files::ReadBytes(g.RecordPath(0));
  ASSERT_TRUE(text && record) << "the picture has no replay to damage";
  g.link = nlohmann::json::parse(*text);
  g.record = *record;
  std::string error;
  auto events = PaintingStrokeRecord::Parse(g.record, error);
  ASSERT_TRUE(events) << error;
  for (const auto& e : *events)
    if (e.type == PaintingStrokeRecord::EventType::Begin && e.start.brush == "marker") g.start = e.start;
  ASSERT_EQ(g.start.brush, "marker");

  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(g.folder)) fs::remove(entry.path());
    ASSERT_NO_FATAL_FAILURE(g.WriteRecord(0, g.record));
    ASSERT_NO_FATAL_FAILURE(g.WriteLink(g.link));
    ASSERT_NO_FATAL_FAILURE(c.write(g));
    const ChildEnd end = RunChild(c.name, DataDir());
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0)
        << c.name << ": the child "
        << (WIFSIGNALED(end.status) ? "was ended by signal " + std::to_string(WTERMSIG(end.status))
                                    : "exited with " + std::to_string(WEXITSTATUS(end.status)))
        << " (its peak memory " << end.peakMb << " MB)";
    std::cout << "[hostile] " << c.name << ": peak memory " << end.peakMb << " MB\n";
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
