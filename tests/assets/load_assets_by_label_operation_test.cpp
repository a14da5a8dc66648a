/*
 * Tests the operation that loads the assets of a label, against a small fixture catalogue. A test
 * starts it through AssetLoader, runs frames until it is done, and then compares the two key maps
 * and the list of reported keys, which the fixture shares with the operation. A key sits in
 * `loading` while its asset is under way and moves to `loaded` on success. The handles in a result
 * are given back separately, with ReleaseAll.
 */
#include "assets/load_assets_by_label_operation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/assets.h"
#include "tests/support/test_support.h"

using namespace Engine;
using Corvane::AssetManagement::LoadAssetsByLabelOperation;
using KeyHandleMap = LoadAssetsByLabelOperation::KeyHandleMap;
using Result = LoadAssetsByLabelOperation::ResultType;

namespace {
const std::string kA = "1a0000000000000000000000000000a1";
const std::string kA2 = "1a0000000000000000000000000000a2";  // a second GUID key of Label/A
const std::string kB = "1a0000000000000000000000000000b1";
const std::string kShared = "1a0000000000000000000000000000c1";  // Label/C and Label/D
const std::string kGone = "1a0000000000000000000000000000f1";

class LabelOperationTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
    // without its catalogue.
    ASSERT_TRUE(AssetLoader::LoadCatalog(SourcePath("tests/fixtures/assets/labels/catalog.json")));
    loaded = std::make_shared<KeyHandleMap>();
    loading = std::make_shared<KeyHandleMap>();
  }
  // The operation holds the same map objects as the fixture, so a test can look at them while the
  // load is still under way.
  OperationHandle<Result> Run(const std::string& label) {
    return AssetLoader::StartOperation<Result>(std::make_shared<LoadAssetsByLabelOperation>(
        loaded, loading, label, [this](const std::string& key, const AsyncOperationHandle&) { reported.push_back(key); }));
  }
  // Gives up after 5000 frames, which the sleeps stretch to at least five seconds. The sleep
  // leaves worker threads time to finish, and the last done() call also counts what the final
  // frame brought.
  bool FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  static std::vector<std::string> Addresses(const Result& result) {
    std::vector<std::string> out;
    // A handle without a location appears as "?", so the comparison fails with a readable list and
    // no null is followed.
    for (auto& h : result) out.push_back(h.Location() ? h.Location()->primaryKey : "?");
    return out;
  }
  static void ReleaseAll(const Result& result) {
    for (auto& h : result) h.Release();
  }

  std::shared_ptr<KeyHandleMap> loaded, loading;
  std::vector<std::string> reported;
};

TEST_F(LabelOperationTest, LoadsEveryAssetOfTheLabelAndMovesItsKeysFromLoadingToLoaded) {
  auto op = Run("ui");
  ASSERT_TRUE(op.IsValid());
  EXPECT_FALSE(op.IsDone());
  // Under way: both GUID keys of Label/A and the key of Label/B; the shared key never.
  EXPECT_EQ(loading->size(), 3u);
  EXPECT_TRUE(loading->count(kA) && loading->count(kA2) && loading->count(kB));
  // Two keys of one asset share a single handle.
  EXPECT_TRUE(loading->at(kA) == loading->at(kA2));
  EXPECT_TRUE(loaded->empty());

  ASSERT_TRUE(FramesUntil([&] { return op.IsDone(); }));
  EXPECT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(op.OperationException(), "");
  const Result& result = op.Result();
  EXPECT_EQ(Addresses(result), (std::vector<std::string>{"Label/A", "Label/B", "Label/C"}));
  for (auto& h : result) EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded);
  // Index 2 is Label/C. Its key also names Label/D, so the key cannot stand for one location and
  // stays out of both maps, while the asset itself is loaded through its location.
  EXPECT_EQ(AssetHandle<TextAsset>(result[2]).Result()->text, "C") << "loaded although its key is ambiguous";

  EXPECT_TRUE(loading->empty());
  // Three keys for two assets: kA and kA2 lead to Label/A, kB to Label/B.
  EXPECT_EQ(loaded->size(), 3u);
  EXPECT_FALSE(loaded->count(kShared));
  EXPECT_TRUE(loaded->at(kA) == result[0]);
  EXPECT_TRUE(loaded->at(kA2) == result[0]);
  // Sorted because the order of the reports is not part of what is checked.
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::string>{kA, kA2, kB}));

  // `result` refers into the operation, so its handles are released before the operation is.
  ReleaseAll(result);
  op.Release();
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);
}

TEST_F(LabelOperationTest, SecondRunForTheSameLabelAddsNothingAndReportsNothing) {
  auto first = Run("ui");
  ASSERT_TRUE(FramesUntil([&] { return first.IsDone(); }));
  // A copy, so the handles can be compared one by one after the second run.
  auto before = *loaded;
  reported.clear();

  auto second = Run("ui");
  ASSERT_TRUE(FramesUntil([&] { return second.IsDone(); }));
  EXPECT_EQ(second.Result().size(), 3u) << "every location is loaded again (shared)";
  EXPECT_TRUE(reported.empty());
  ASSERT_EQ(loaded->size(), before.size());
  for (auto& [key, handle] : before) EXPECT_TRUE(loaded->at(key) == handle) << key;
  EXPECT_TRUE(loading->empty());
  // Two runs but one decode: the second run shares the asset the first still holds.
  EXPECT_EQ(AssetLoader::DecodeCount("a.txt#Text"), 1);

  ReleaseAll(first.Result());
  ReleaseAll(second.Result());
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);
}

TEST_F(LabelOperationTest, AssetAlreadyLoadedByOthersStillCountsAsLoaded) {
  auto early = AssetLoader::LoadAssetAsync<TextAsset>("Other/E");
  // Other/E has to be fully loaded before Run, or the operation would have something to wait for
  // and would not be done within the call.
  ASSERT_TRUE(FramesUntil([&] { return early.IsDone(); }));
  auto op = Run("other");
  EXPECT_TRUE(op.IsDone()) << "nothing to wait for";
  EXPECT_TRUE(loaded->count("1a0000000000000000000000000000e1"));
  EXPECT_EQ(reported.size(), 1u);
  ReleaseAll(op.Result());
  early.Release();
}

TEST_F(LabelOperationTest, LabelWithoutLocationsCompletesEmptyAndLeavesTheCachesAlone) {
  // The marker only fills one entry in each map; both sizes must still be 1 after the run.
  auto marker = AssetLoader::LoadAssetAsync<TextAsset>("Other/E");
  (*loaded)["x"] = marker;
  (*loading)["y"] = marker;
  auto op = Run("nobody");
  EXPECT_TRUE(op.IsDone()) << "the look-up answers at once";
  EXPECT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_TRUE(op.Result().empty());
  EXPECT_EQ(loaded->size(), 1u);
  EXPECT_EQ(loading->size(), 1u);
  EXPECT_TRUE(reported.empty());
  marker.Release();
}

TEST_F(LabelOperationTest, FailedLoadLeavesLoadingButIsNotEnteredAsLoaded) {
  LogCapture log;
  auto op = Run("broken");
  // Checked before the first frame, since the key leaves `loading` once the failure comes in.
  EXPECT_TRUE(loading->count(kGone));
  ASSERT_TRUE(FramesUntil([&] { return op.IsDone(); }));
  // One failed asset does not fail the operation, so a caller has to look at the status of each
  // handle in the result.
  EXPECT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
  ASSERT_EQ(op.Result().size(), 1u);
  EXPECT_EQ(op.Result()[0].Status(), AsyncOperationStatus::Failed);
  EXPECT_TRUE(loading->empty());
  EXPECT_TRUE(loaded->empty());
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(log.Count("[AssetLoader] Missing file 'gone.txt' of 'Label/Gone'"), 1);
  ReleaseAll(op.Result());
}

TEST_F(LabelOperationTest, MissingDictionariesAreReplacedByEmptyOnes) {
  // Kept as a shared pointer of its own because the maps the operation made for itself can only be
  // reached through it.
  auto op = std::make_shared<LoadAssetsByLabelOperation>(nullptr, nullptr, "other", nullptr);
  auto h = AssetLoader::StartOperation<Result>(op);
  ASSERT_TRUE(op->LoadedDictionary() && op->LoadingDictionary());
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  EXPECT_EQ(op->LoadedDictionary()->size(), 1u);
  ReleaseAll(h.Result());
}

TEST_F(LabelOperationTest, KeyLocationIdOnlyForKeysOfExactlyOneLocation) {
  const auto& locator = *AssetLoader::ResourceLocators().front();
  struct Case {
    std::string key;
    bool found;
    std::string id;
  };
  // What counts is the number of locations, not the kind of key: "other" is a label but has one
  // location and is found, while "ui" covers three and kShared two.
  const Case cases[] = {
      {kA, true, "a.txt#Text"},     {kA2, true, "a.txt#Text"}, {"Label/B", true, "b.txt#Text"},
      {"other", true, "e.txt#Text"}, {kShared, false, ""},      {"ui", false, ""},
      {"nothing", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Starts non-empty to show that a failed look-up empties the id and does not leave the old
    // value.
    std::string id = "stale";
    EXPECT_EQ(LoadAssetsByLabelOperation::TryGetKeyLocationID(locator, c.key, id), c.found);
    EXPECT_EQ(id, c.id);
  }
}

TEST_F(LabelOperationTest, ExceptionInTheBodyFailsTheOperationInsteadOfLeavingItPending) {
  LogCapture log;
  // The exception comes from the report callback, which runs inside the operation's body.
  auto op = AssetLoader::StartOperation<Result>(std::make_shared<LoadAssetsByLabelOperation>(
      loaded, loading, "other", [](const std::string&, const AsyncOperationHandle&) { throw std::runtime_error("boom"); }));
  ASSERT_TRUE(FramesUntil([&] { return op.IsDone(); }));
  EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(op.OperationException(), "boom");
  EXPECT_EQ(log.Count("[LoadAssetsByLabelOperation] other: boom"), 1);
  // The key was entered before the callback threw, so the handle is released through the map.
  loaded->begin()->second.Release();
}

TEST_F(LabelOperationTest, ReleasingTheOperationWhileItWaitsStopsIt) {
  auto op = Run("ui");
  Result pending = op.Result();  // still empty: the list is filled as the body runs
  EXPECT_TRUE(pending.empty());
  op.Release();
  Frames(1);
  // Waits for the loads already begun to come back. The two frames after it give the body a chance
  // to go on, which would show up as a reported or loaded key.
  ASSERT_TRUE(FramesUntil([&] { return AssetLoader::PendingLoadCount() == 0; }));
  Frames(2);
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(loaded->empty());
}

}  // namespace
