/*
 * Checks turning vectors into JSON text and back, then storing and loading such text as files. The
 * first two tests call the helper on strings alone. The fixture tests save or load under a data
 * folder or from resources, and look at the disk through Files where the utility's own reading
 * would hide what was written. Results are judged by return value and by log lines, so a
 * LogCapture has to exist, or be cleared, before the call whose lines it counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "utilities/json_file_utility.h"
#include "utilities/json_helper.h"

using namespace Engine;
using Fernhall::Extensions;
using Fernhall::JsonFileUtility;
using Marrowfen::Testing::EngineTest;
namespace fs = std::filesystem;

namespace JsonTest {
// The defaulted equality lets whole vectors of these be compared after a round trip.
struct Rescue {
  int character = 0;
  std::string date;
  bool operator==(const Rescue&) const = default;
};
// The macro defines the conversion functions in the type's own namespace, where argument-dependent
// lookup finds them. Moved outside JsonTest, it would leave the library without a conversion for
// Rescue.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Rescue, character, date)
}  // namespace JsonTest

namespace {

TEST(JsonHelper, WrapsArraysInAnItemsObjectAndBack) {
  std::string text = Extensions::JsonHelper::ToJson(std::vector<int>{1, 2});
  EXPECT_EQ(text, R"({"Items":[1,2]})");
  EXPECT_EQ(Extensions::JsonHelper::FromJson<int>(text), (std::vector<int>{1, 2}));

  // The second element holds a zero and an empty string, so values equal to the defaults must
  // survive the round trip too.
  std::vector<JsonTest::Rescue> rescues{{3, "2026-01-02"}, {0, ""}};
  auto back = Extensions::JsonHelper::FromJson<JsonTest::Rescue>(Extensions::JsonHelper::ToJson(rescues));
  EXPECT_EQ(back, rescues);
  // An empty array is valid input: the result holds an empty vector, unlike the nullopt that bad
  // text gives.
  EXPECT_EQ(Extensions::JsonHelper::FromJson<int>(R"({"Items":[]})"), std::vector<int>{});
}

TEST(JsonHelper, BadTextLogsOneLineAndGivesNone) {
  // In turn: no text, an object cut short, a missing Items key, an element of the wrong type, and
  // a bare array without the wrapping object.
  for (const char* bad : {"", "{", R"({"Things":[1]})", R"({"Items":["x"]})", "[1,2]"}) {
    SCOPED_TRACE(bad);
    // Made anew for each input, so the expected count of 1 applies to that input alone.
    LogCapture log;
    EXPECT_EQ(Extensions::JsonHelper::FromJson<int>(bad), std::nullopt);
    EXPECT_EQ(log.CountContaining("[JsonHelper] FromJson: "), 1);
  }
}

class JsonFiles : public EngineTest {
 protected:
  std::string InData(const std::string& name) const { return DataDir() + "/" + name; }
};

TEST_F(JsonFiles, SavedTextReadsBackWithoutItsLineBreaks) {
  LogCapture log;
  ASSERT_TRUE(JsonFileUtility::SaveJsonToExternalFile(R"({"a":1})", "one.json"));
  EXPECT_EQ(log.Count(LogLevel::Info, "[JsonFileUtility] SaveJsonToExternalFile: Saved."), 1);
  EXPECT_EQ(JsonFileUtility::LoadJsonFromExternalFile("one.json"), R"({"a":1})");
  EXPECT_EQ(log.Count(LogLevel::Info, "[JsonFileUtility] LoadJsonFromExternalFile: Loaded."), 1);

  // LF, CRLF and a lone CR are dropped on loading, not turned into spaces. The two-space indents
  // stay, which is why two spaces follow the brace and the first comma.
  ASSERT_TRUE(JsonFileUtility::SaveJsonToExternalFile("{\n  \"a\": 1,\r\n  \"b\": 2\r}\n", "lines.json"));
  EXPECT_EQ(JsonFileUtility::LoadJsonFromExternalFile("lines.json"), "{  \"a\": 1,  \"b\": 2}");
  // Written as given: UTF-8 without a byte-order mark.
  ASSERT_TRUE(JsonFileUtility::SaveJsonToExternalFile("\"caf\xC3\xA9\"", "utf8.json"));
  // Read through Files so that the bytes on disk are compared, without the line-break removal of
  // the loading call.
  EXPECT_EQ(Files::ReadText(InData("utf8.json")), "\"caf\xC3\xA9\"");
}

TEST_F(JsonFiles, EmptyTextIsRefusedAndTheOldFileStays) {
  ASSERT_TRUE(JsonFileUtility::SaveJsonToExternalFile("[1]", "keep.json"));
  LogCapture log;
  EXPECT_FALSE(JsonFileUtility::SaveJsonToExternalFile("", "keep.json"));
  EXPECT_EQ(log.Count(LogLevel::Error, "[JsonFileUtility] SaveJsonToExternalFile: json file is empty."), 1);
  // The earlier content proves that the refused save did not truncate the file first.
  EXPECT_EQ(Files::ReadText(InData("keep.json")), "[1]");
}

TEST_F(JsonFiles, MissingOrEmptyFilesAreLogged) {
  LogCapture log;
  EXPECT_EQ(JsonFileUtility::LoadJsonFromExternalFile("absent.json"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[JsonFileUtility] LoadJsonFromExternalFile: File does not exist. Path=" + InData("absent.json")),
            1);
  // A folder with the requested name counts as a missing file. The search text includes the path,
  // so the line already logged for absent.json is not counted.
  fs::create_directory(InData("folder.json"));
  EXPECT_EQ(JsonFileUtility::LoadJsonFromExternalFile("folder.json"), std::nullopt);
  EXPECT_EQ(log.CountContaining("File does not exist. Path=" + InData("folder.json")), 1);

  // This file is not empty on disk, but nothing is left once its line breaks are removed. The
  // result is then an empty string rather than nullopt, and both the error and the "Loaded." line
  // appear.
  ASSERT_TRUE(Files::WriteAtomic(InData("blank.json"), "\n\r\n"));
  log.Clear();
  EXPECT_EQ(JsonFileUtility::LoadJsonFromExternalFile("blank.json"), "");
  EXPECT_EQ(log.Count(LogLevel::Error, "[JsonFileReader] LoadJsonFromExternalFile: Response does not contain any text"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[JsonFileUtility] LoadJsonFromExternalFile: Loaded."), 1);
}

TEST_F(JsonFiles, AMissingFolderFailsTheSaveWithoutCreatingIt) {
  LogCapture log;
  EXPECT_FALSE(JsonFileUtility::SaveJsonToExternalFile("[1]", "Sub/one.json"));
  EXPECT_EQ(log.CountContaining("[JsonFileUtility] SaveJsonToExternalFile: Could not write " + InData("Sub/one.json")),
            1);
  EXPECT_FALSE(fs::exists(InData("Sub")));
  // With the folder in place the same save succeeds, so the missing folder was the sole cause of
  // the failure above.
  fs::create_directory(InData("Sub"));
  EXPECT_TRUE(JsonFileUtility::SaveJsonToExternalFile("[1]", "Sub/one.json"));
  EXPECT_EQ(JsonFileUtility::LoadJsonFromExternalFile("Sub/one.json"), "[1]");
}

TEST_F(JsonFiles, PathsLeavingTheDataFolderAreRefusedBothWays) {
  // A file next to the data folder that an escaping path would reach.
  std::string outside = fs::path(DataDir()).parent_path().string() + "/" + fs::path(DataDir()).filename().string() +
                        "-outside.json";
  ASSERT_TRUE(Files::WriteAtomic(outside, "[\"secret\"]"));
  // For a data folder named "data" this gives "../data-outside.json", which resolves to the file
  // just written.
  std::string escaping = "../" + fs::path(outside).filename().string();
  // A climb out, the absolute path of the same file, a path that enters a folder before climbing
  // out ("a/../../x.json" reduces to "../x.json"), and an empty path.
  for (const std::string& path : {escaping, outside, std::string("a/../../x.json"), std::string("")}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(JsonFileUtility::LoadJsonFromExternalFile(path), std::nullopt);
    EXPECT_FALSE(JsonFileUtility::SaveJsonToExternalFile("[\"overwritten\"]", path));
    EXPECT_EQ(log.Count(LogLevel::Error, "[JsonFileUtility] LoadJsonFromExternalFile: path leaves the data folder: " + path),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error, "[JsonFileUtility] SaveJsonToExternalFile: path leaves the data folder: " + path),
              1);
  }
  EXPECT_EQ(Files::ReadText(outside), "[\"secret\"]");
  // The file lies beside the data folder rather than in it, so the test removes it itself.
  fs::remove(outside);
}

TEST_F(JsonFiles, ResourcesLoadWithoutTheirExtensionAndMissingOnesAreLogged) {
  Application::SetContentPath(SourcePath("tests/fixtures/utilities"));
  // The final line break is kept here, unlike in text loaded from the data folder.
  EXPECT_EQ(JsonFileUtility::LoadJsonFromResources("settings/audio.json"), "{\"volume\":3}\n");
  EXPECT_EQ(JsonFileUtility::LoadJsonFromResources("settings/audio"), "{\"volume\":3}\n");
  LogCapture log;
  EXPECT_EQ(JsonFileUtility::LoadJsonFromResources("settings/none.json"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[JsonFileReader] Failed to load file correctly. resourcePath=settings/none.json, final "
                      "path=settings/none"),
            1);
  // An empty resource is logged with its paths as well, yet gives an empty string instead of
  // nullopt.
  EXPECT_EQ(JsonFileUtility::LoadJsonFromResources("empty.json"), "");
  EXPECT_EQ(log.CountContaining("resourcePath=empty.json, final path=empty"), 1);
  // Every ".json" goes, in one left-to-right pass.
  EXPECT_EQ(JsonFileUtility::LoadJsonFromResources("a.json/x.js.jsonon"), std::nullopt);
  // Removing ".json" after "a" and after ".js" joins ".js" and "on" into a new ".json". It stays
  // because the pass does not go back over text it has already joined.
  EXPECT_EQ(log.CountContaining("resourcePath=a.json/x.js.jsonon, final path=a/x.json"), 1);
}

}  // namespace
