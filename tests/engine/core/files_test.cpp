/*
 * Exercises the Files helpers on the real file system: joining a name below a folder, replacing a
 * file whole, reading within limits and without blocking, explaining why a folder cannot be
 * written, and clearing leftover temporary files. The joining cases are a plain table; the other
 * tests share one fixture that builds its paths below DataDir(), so counting that folder's entries
 * shows whether a call left something behind. Some tests also change state outside that folder,
 * such as the process's file size limit or a sibling folder, and undo it themselves before they
 * end.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;
namespace fs = std::filesystem;

namespace {

struct JoinCase {
  const char* label;
  // A string_view keeps its own length, so a case can hold a NUL byte that a const char* would end
  // at.
  std::string_view name;
  const char* joined;  // nullptr: refused
};

class JoinInside : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinInside, KeepsNamesInsideTheFolder) {
  const auto& c = GetParam();
  auto joined = Files::JoinInside("/data", c.name);
  if (c.joined) {
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(*joined, c.joined);
  } else {
    // The streamed *joined is evaluated only when the expectation fails, which is exactly when
    // there is a value to print.
    EXPECT_FALSE(joined.has_value()) << *joined;
  }
}

using namespace std::string_view_literals;
// Accepted names are appended as they stand: "./a" gives /data/./a, with no normalising. A ".."
// counts only as a whole component, so "a..b/..." passes, while "a/.." is refused although it
// leads back to /data itself. The sv suffix keeps all 10 characters of the NUL case; as a plain
// literal it would shrink to "a", an acceptable name.
INSTANTIATE_TEST_SUITE_P(
    Names, JoinInside,
    ::testing::Values(JoinCase{"plain", "a.json", "/data/a.json"},
                      JoinCase{"subfolder", "Store/c1.png", "/data/Store/c1.png"},
                      JoinCase{"dot_prefix", "./a", "/data/./a"},
                      JoinCase{"dots_inside_a_name", "a..b/...", "/data/a..b/..."},
                      JoinCase{"empty", "", nullptr},
                      JoinCase{"absolute", "/etc/passwd", nullptr},
                      JoinCase{"double_slash_absolute", "//etc", nullptr},
                      JoinCase{"parent", "..", nullptr},
                      JoinCase{"parent_prefix", "../x", nullptr},
                      JoinCase{"parent_in_the_middle", "a/../../x", nullptr},
                      JoinCase{"parent_at_the_end", "a/..", nullptr},
                      JoinCase{"folder_itself", ".", nullptr},
                      JoinCase{"folder_itself_slashed", "./", nullptr},
                      JoinCase{"embedded_nul", "a\0/../../x"sv, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

class WriteAtomic : public EngineTest {
 protected:
  std::string Path(const std::string& name) const { return DataDir() + "/" + name; }
  // Names in the data folder (temporary files included).
  int EntryCount() const {
    // The iterator does not descend, so a folder counts as one entry whatever it holds.
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(DataDir())) ++n;
    return n;
  }
};

TEST_F(WriteAtomic, ReplacesTheFileAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(Files::WriteAtomic(Path("a.txt"), "first"));
  ASSERT_TRUE(Files::WriteAtomic(Path("a.txt"), "second, longer"));
  EXPECT_EQ(Files::ReadText(Path("a.txt")), "second, longer");
  // Going from longer to empty content shows that no tail of the old bytes survives.
  ASSERT_TRUE(Files::WriteAtomic(Path("a.txt"), ""));
  // An optional without a value is not equal to "", so this also shows that the file is still
  // there and readable.
  EXPECT_EQ(Files::ReadText(Path("a.txt")), "");
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(WriteAtomic, FailuresReportAReasonAndTouchNothing) {
  ASSERT_TRUE(Files::WriteAtomic(Path("keep.txt"), "old"));
  std::string error;
  EXPECT_FALSE(Files::WriteAtomic(Path("missing/keep.txt"), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(Path("missing")));  // no folder is made
  fs::create_directory(Path("dir"));
  // Cleared so that the first failure's text cannot satisfy the second check.
  error.clear();
  EXPECT_FALSE(Files::WriteAtomic(Path("dir"), "new", &error));  // a folder is in the way
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Files::ReadText(Path("keep.txt")), "old");
  // The two entries are keep.txt and dir; a third would be a temporary file from the write that
  // "dir" blocked.
  EXPECT_EQ(EntryCount(), 2);
}

TEST_F(WriteAtomic, OldFileSurvivesAWriteThatFailsHalfway) {
  ASSERT_TRUE(Files::WriteAtomic(Path("save.json"), "{\"old\":true}"));
  // Limit file sizes so the write fails part-way (EFBIG instead of the signal).
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
  // again. The first 64 of the 4096 bytes still fit, so the failure comes after some data is
  // written.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  // The result is kept rather than asserted here: the limit and the signal handler belong to the
  // whole process, and an early return would leave both changed for later tests.
  bool ok = Files::WriteAtomic(Path("save.json"), std::string(4096, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Files::ReadText(Path("save.json")), "{\"old\":true}");
  EXPECT_EQ(EntryCount(), 1) << "the temporary file was left behind";
}

TEST_F(WriteAtomic, ReadingMissingFilesOrFoldersGivesNone) {
  fs::create_directory(Path("dir"));
  EXPECT_FALSE(Files::ReadText(Path("nope.txt")).has_value());
  EXPECT_FALSE(Files::ReadText(Path("dir")).has_value());
  EXPECT_FALSE(Files::ReadBytes(Path("nope.bin")).has_value());
  // Exists() accepts a folder, so a true answer does not mean that ReadText() will give anything.
  EXPECT_TRUE(Files::Exists(Path("dir")));
}

// A reader's limit refuses a larger file before reading it.
TEST_F(WriteAtomic, AFileOverTheReadersLimitIsRefused) {
  ASSERT_TRUE(Files::WriteAtomic(Path("big.bin"), std::string_view("0123456789")));
  std::string error;
  // The file holds 10 bytes: a limit of 9 refuses it and a limit of 10 lets it through, so the
  // limit itself is still allowed.
  EXPECT_FALSE(Files::ReadBytes(Path("big.bin"), &error, 9));
  EXPECT_EQ(error, "it is larger than 9 bytes");
  EXPECT_EQ(Files::ReadText(Path("big.bin"), nullptr, 10), "0123456789");
}

// Folders that cannot be written, whatever the permissions say (the tests
// may run as root): what is in the way is named.
TEST_F(WriteAtomic, WhyNotWritableNamesWhatIsInTheWay) {
  fs::create_directories(Path("ok"));
  ASSERT_TRUE(Files::WriteAtomic(Path("file"), std::string_view("x")));
  // An existence test that follows links reports this one as absent, just like a folder not made
  // yet; the cases below require the two to be told apart.
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  // The two links point at each other, so resolving either one never reaches a folder.
  fs::create_symlink(Path("loop-b"), Path("loop-a"));
  fs::create_symlink(Path("loop-a"), Path("loop-b"));
  const struct {
    const char* folder;
    const char* problem;  // part of the reason; nullptr: writable
  } cases[] = {
      {"ok", nullptr},
      {"ok/not/yet/made", nullptr},  // judged by "ok", where it can be made
      {"file", "file is not a folder"},
      {"file/below", "file is not a folder"},
      {"dangling", "dangling is a link to nothing"},
      {"dangling/below", "dangling is a link to nothing"},
      {"loop-a", "loop-a: Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    const auto why = Files::WhyNotWritable(Path(c.folder));
    if (!c.problem) {
      EXPECT_FALSE(why) << c.folder << ": " << *why;
      continue;
    }
    ASSERT_TRUE(why) << c.folder;
    EXPECT_NE(why->find(c.problem), std::string::npos) << c.folder << ": " << *why;
  }
  EXPECT_FALSE(fs::exists(Path("ok/not"))) << "the check made a folder";
  for (const auto& e : fs::directory_iterator(Path("ok"))) ADD_FAILURE() << "left behind: " << e.path();
}

}  // namespace

namespace {

// Runs `read` on a thread and gives its result, or none when it did not
// finish within two seconds: a read that blocks for ever fails the test
// instead of stalling it (a writer opening `fifo` then lets it go).
std::optional<int> ResultWithin2s(const std::function<int()>& read, const std::string& fifo) {
  // The async policy forces a thread of its own. A deferred task would start only when waited for,
  // and wait_for() would never report it ready.
  auto result = std::async(std::launch::async, read);
  if (result.wait_for(std::chrono::seconds(2)) == std::future_status::ready) return result.get();
  // With O_NONBLOCK this open fails at once if nobody is reading the fifo, where a plain one would
  // block in turn. If a reader is waiting, the open releases it and the close gives it end of
  // file.
  int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) close(fd);
  // The thread must be finished before returning, since `read` refers to the caller's locals.
  result.wait();
  return std::nullopt;
}

TEST_F(WriteAtomic, FoldersFifosAndDevicesAreRefusedWithoutBlocking) {
  fs::create_directory(Path("folder.png"));
  ASSERT_EQ(mkfifo(Path("fifo.png").c_str(), 0644), 0);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {{Path("folder.png"), "it is a folder, not a file"},
               {Path("fifo.png"), "it is not a regular file"},
               {"/dev/zero", "it is not a regular file"},
               {Path("missing.png"), "No such file or directory"}};
  for (const Case& c : cases) {
    // 0: refused with the reason; 1: read something; 2: wrong reason.
    auto bytes = ResultWithin2s(
        [&] {
          std::string error;
          if (Files::ReadBytes(c.path, &error)) return 1;
          return error == c.reason ? 0 : 2;
        },
        Path("fifo.png"));
    // A read that timed out gives nullopt, which differs from 0, so blocking fails here just as a
    // wrong reason does.
    EXPECT_EQ(bytes, std::optional<int>(0)) << c.path;
    auto text = ResultWithin2s([&] { return Files::ReadText(c.path) ? 1 : 0; }, Path("fifo.png"));
    EXPECT_EQ(text, std::optional<int>(0)) << c.path;
  }
  // The refusals above would also pass if every read were refused; an ordinary file shows that
  // reading still works.
  ASSERT_TRUE(Files::WriteAtomic(Path("a.bin"), "bytes"));
  auto bytes = Files::ReadBytes(Path("a.bin"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "bytes");
}

TEST_F(WriteAtomic, StaleTemporaryFilesOfGoneProcessesAreRemoved) {
  // A child that has exited and been waited for leaves a process id that was real and now belongs
  // to no one. Without the waitpid it would linger as a zombie, whose id still exists.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), self = std::to_string(getpid());
  fs::create_directories(Path("Store/deeper"));
  fs::create_directories(DataDir() + "-outside");
  fs::create_directory_symlink(DataDir() + "-outside", Path("link"));
  auto touch = [](const std::string& p) { ASSERT_TRUE(Files::WriteAtomic(p, "x")) << p; };
  const std::vector<std::string> stale = {Path("profiles.json.tmp-" + dead + "-0"),
                                          Path("Store/page_1.png.tmp-" + dead + "-12")};
  // Each name misses one condition for removal: no temporary suffix, a live process, a process id
  // that is no number, no counter after the id, no file name before the suffix, too deep, or
  // reachable only through a link.
  const std::vector<std::string> kept = {
      Path("Store/page_1.png"),
      Path("Store/page_2.png.tmp-" + self + "-3"),   // this process is still writing it
      Path("Store/page_3.png.tmp-1-3"),              // a live process (init)
      Path("Store/notes.tmp-x-1"), Path("Store/a.png.tmp-" + dead), Path("Store/.tmp-" + dead + "-1"),
      Path("Store/deeper/b.png.tmp-" + dead + "-1"),  // below the depth asked for
      DataDir() + "-outside/c.png.tmp-" + dead + "-1"};  // behind a link
  for (auto& p : stale) touch(p);
  for (auto& p : kept) touch(p);
  // Depth 1 covers the folder and its direct subfolders: the stale file in Store goes, the one in
  // Store/deeper stays. The result is sorted because directory order is unspecified.
  auto removed = Files::RemoveStaleTemporaries(DataDir(), 1);
  std::sort(removed.begin(), removed.end());
  auto expected = stale;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  for (auto& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
  for (auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  // This folder lies beside DataDir(), not in it, so the test removes it itself.
  fs::remove_all(DataDir() + "-outside");
}

}  // namespace
