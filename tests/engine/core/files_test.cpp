#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;
namespace fs = std::filesystem;

namespace {

struct JoinCase {
  const char* label;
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
    EXPECT_FALSE(joined.has_value()) << *joined;
  }
}

using namespace std::string_view_literals;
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
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(DataDir())) ++n;
    return n;
  }
};

TEST_F(WriteAtomic, ReplacesTheFileAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(Files::WriteAtomic(Path("a.txt"), "first"));
  ASSERT_TRUE(Files::WriteAtomic(Path("a.txt"), "second, longer"));
  EXPECT_EQ(Files::ReadText(Path("a.txt")), "second, longer");
  ASSERT_TRUE(Files::WriteAtomic(Path("a.txt"), ""));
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
  error.clear();
  EXPECT_FALSE(Files::WriteAtomic(Path("dir"), "new", &error));  // a folder is in the way
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Files::ReadText(Path("keep.txt")), "old");
  EXPECT_EQ(EntryCount(), 2);
}

TEST_F(WriteAtomic, OldFileSurvivesAWriteThatFailsHalfway) {
  ASSERT_TRUE(Files::WriteAtomic(Path("save.json"), "{\"old\":true}"));
  // Limit file sizes so the write fails part-way (EFBIG instead of the signal).
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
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
  EXPECT_TRUE(Files::Exists(Path("dir")));
}

}  // namespace
