#include "engine/core/content_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A temporary tree of candidate folders: prefix/bin (the program), prefix/share/marrowfen,
// two data dirs and a checkout; `withCatalog` names those that hold content.
class ContentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { m_root = Marrowfen::Testing::MakeTempDir("marrowfen-content"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string Path(const std::string& relative) const { return m_root + "/" + relative; }
  void MakeContent(const std::string& relative) {
    fs::create_directories(Path(relative));
    std::ofstream(Path(relative) + "/catalog.json") << "{\"assets\": []}";
  }
  ContentSearch Search(const std::string& dataDirs) const {
    return {Path("prefix/bin"), "../share/marrowfen", dataDirs, Path("checkout/content")};
  }
  std::string m_root;
};

struct FindCase {
  const char* label;
  std::vector<std::string> withContent;  // folders below the root that hold a catalog
  std::string dataDirs;                  // $XDG_DATA_DIRS, "@" standing for the root
  std::string expected;                  // below the root; empty: none found
};

class ContentFolderFind : public ContentFolderTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(ContentFolderFind, TakesTheFirstFolderWithACatalog) {
  const FindCase& c = GetParam();
  fs::create_directories(Path("prefix/bin"));
  fs::create_directories(Path("prefix/share/marrowfen"));  // a folder without a catalog is not content
  for (const std::string& folder : c.withContent) MakeContent(folder);
  std::string dirs = c.dataDirs;
  for (size_t at; (at = dirs.find('@')) != std::string::npos;) dirs.replace(at, 1, m_root);
  auto found = FindContentFolder(Search(dirs));
  if (c.expected.empty()) {
    EXPECT_FALSE(found) << *found;
  } else {
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, Path(c.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Order, ContentFolderFind,
    ::testing::Values(
        FindCase{"beside_the_program_first", {"prefix/share/marrowfen", "a/marrowfen", "checkout/content"},
                 "@/a", "prefix/share/marrowfen"},
        FindCase{"data_dirs_in_order", {"a/marrowfen", "b/marrowfen", "checkout/content"}, "@/b:@/a",
                 "b/marrowfen"},
        FindCase{"relative_and_empty_data_dirs_skipped", {"b/marrowfen"}, "a::relative:@/b/", "b/marrowfen"},
        FindCase{"checkout_last", {"checkout/content"}, "@/a:@/b", "checkout/content"},
        FindCase{"nothing", {}, "@/a", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ContentFolderTest, CandidatesAreTheSearchOrderWithoutRepeats) {
  // The prefix's own share folder also listed in $XDG_DATA_DIRS is tried once;
  // no $XDG_DATA_DIRS means the base directory defaults.
  ContentSearch search = Search(Path("prefix/share") + ":/usr/share");
  EXPECT_EQ(ContentCandidates(search),
            (std::vector<std::string>{Path("prefix/share/marrowfen"), "/usr/share/marrowfen", Path("checkout/content")}));
  search.dataDirs.clear();
  search.checkout.clear();
  EXPECT_EQ(ContentCandidates(search), (std::vector<std::string>{Path("prefix/share/marrowfen"),
                                                                 "/usr/local/share/marrowfen", "/usr/share/marrowfen"}));
}

TEST(ContentFolderDefault, TestProgramsInTheBuildTreeKnowTheCheckout) {
  // The tests run from the build tree, so the checkout's content is the last candidate.
  ContentSearch search = DefaultContentSearch();
  ASSERT_FALSE(search.checkout.empty());
  EXPECT_TRUE(IsContentFolder(search.checkout)) << search.checkout;
  EXPECT_EQ(ContentCandidates(search).back(), search.checkout);
}

}  // namespace
