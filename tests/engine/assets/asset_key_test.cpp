/*
 * Covers the key object that names an asset by GUID and keeps a handle of its own, and the
 * coroutine task that waits for loads with co_await. A key goes from text or address to a GUID,
 * then to a load whose handle its copies share, and one release through any of them ends it for
 * all. The coroutine tests record each stage in a trace, which shows where a task stops and
 * resumes as frames are ticked.
 */
#include <gtest/gtest.h>

#include "tests/engine/assets/asset_fixture.h"

using namespace Engine;
using Marrowfen::Testing::AssetTest;
using Marrowfen::Testing::Number;

using AssetKeyTest = AssetTest;

TEST(AssetKeyText, RuntimeKeyIsValidOnlyForGuidText) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Only the form of the text is judged, so no catalog is needed. Upper case, dashes and braces
  // are accepted, but a single underscore in place of a dash is not.
  const Case cases[] = {
      {"0a0000000000000000000000000000b1", true},
      {"0A0000000000000000000000000000B1", true},
      {"0a000000-0000-0000-0000-0000000000b1", true},
      {"{0a000000-0000-0000-0000-0000000000b1}", true},
      {"0a0000000000000000000000000000b", false},    // 31 digits
      {"0a0000000000000000000000000000bg", false},   // not hex
      {"0a000000-0000-0000-0000_0000000000b1", false},
      {"Numbers/Seven", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AssetKey(c.text).RuntimeKeyIsValid(), c.valid);
    EXPECT_EQ(IsGuidText(c.text), c.valid);
  }
  AssetKey missing;
  EXPECT_FALSE(missing.IsSet());
  EXPECT_FALSE(missing.RuntimeKeyIsValid());
  EXPECT_EQ(missing.RuntimeKey(), "");
}

TEST_F(AssetKeyTest, OwnHandleIsSharedByCopiesAndValidWhileTheAssetIsHeld) {
  AssetKey key = AssetKey::FromAddress("Numbers/Seven");
  ASSERT_TRUE(key.RuntimeKeyIsValid());
  EXPECT_EQ(key.AssetGUID(), "0a0000000000000000000000000000b1");
  EXPECT_EQ(key.RuntimeKey(), key.AssetGUID());
  // IsValid speaks of the key's handle, not of its text: the GUID is already good here, but
  // nothing has been loaded.
  EXPECT_FALSE(key.IsValid());

  AssetKey copy = key;
  auto h = copy.LoadAssetAsync<Number>();
  EXPECT_TRUE(key.IsValid()) << "copies share the key's own handle";
  EXPECT_TRUE(key.OperationHandle() == h);
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  // The key hands out an untyped handle, so it has to be wrapped in the asset's type before the
  // value can be read.
  EXPECT_EQ(AssetHandle<Number>(key.OperationHandle()).Result()->value, 7);

  LogCapture log;
  // A second load through the key returns the handle it already has and warns. It adds no
  // reference, which is why the one release below frees the asset.
  auto again = key.LoadAssetAsync<Number>();
  EXPECT_TRUE(again == h);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);

  key.ReleaseAsset();
  EXPECT_FALSE(copy.IsValid());
  EXPECT_FALSE(h.IsValid());
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);
}

TEST_F(AssetKeyTest, HandleReleasedElsewhereLeavesTheKeyInvalid) {
  AssetKey key("0a0000000000000000000000000000b1");
  auto h = key.LoadAssetAsync<Number>();
  // Releasing the returned handle directly, without going through the key, must still be noticed
  // by the key.
  h.Release();
  EXPECT_FALSE(key.IsValid());
  LogCapture log;
  key.ReleaseAsset();  // nothing left to release: quiet
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(AssetKeyTest, UnknownAddressAndInvalidKeyAreRefused) {
  LogCapture log;
  EXPECT_FALSE(AssetKey::FromAddress("No/Such").IsSet());
  EXPECT_EQ(log.Count("[AssetKey] No asset at address 'No/Such'"), 1);
  // The constructor accepts text of any form, and the refusal comes only when a load is asked for.
  AssetKey bad("not-a-guid");
  EXPECT_FALSE(bad.LoadAssetAsync<Number>().IsValid());
  EXPECT_EQ(log.Count("[AssetKey] Load refused: 'not-a-guid' is not a valid key"), 1);
}

namespace {
// The coroutine keeps a reference to the trace, so the caller's vector must outlive the task. The
// flag is passed by value and lives in the coroutine's own frame.
AssetTask LoadTwo(std::vector<std::string>& trace, bool fail) {
  auto locations = AssetLoader::LoadResourceLocationsAsync("greetings");
  co_await locations;  // done at once: no suspension
  trace.push_back("located " + std::to_string(locations.Result().size()));
  auto a = AssetLoader::LoadAssetAsync<TextAsset>("Texts/Hello");
  co_await a;
  trace.push_back("loaded " + a.Result()->text);
  // Released before the possible throw, so the failing run gives its asset back too.
  a.Release();
  if (fail) throw std::runtime_error("stop");
  trace.push_back("end");
}
}  // namespace

TEST_F(AssetKeyTest, AssetTaskResumesWhenTheAwaitedLoadCompletes) {
  std::vector<std::string> trace;
  AssetTask task = LoadTwo(trace, false);
  EXPECT_EQ(trace, std::vector<std::string>{"located 3"}) << "runs inside the call up to its first real wait";
  EXPECT_FALSE(task.IsDone());
  bool done = false;
  task.OnDone([&] { done = true; });
  ASSERT_TRUE(FramesUntil([&] { return task.IsDone(); }));
  EXPECT_TRUE(done);
  EXPECT_EQ(trace, (std::vector<std::string>{"located 3", "loaded Hello", "end"}));
  EXPECT_EQ(task.Exception(), nullptr);

  trace.clear();
  AssetTask failing = LoadTwo(trace, true);
  ASSERT_TRUE(FramesUntil([&] { return failing.IsDone(); }));
  // What the coroutine throws does not escape into the frame loop. The task counts as done and
  // holds the exception for its owner.
  EXPECT_NE(failing.Exception(), nullptr);
  EXPECT_EQ(trace.back(), "loaded Hello");
}

TEST_F(AssetKeyTest, DestroyingATaskThatWaitsUnsubscribesIt) {
  std::vector<std::string> trace;
  {
    // The task is destroyed at the closing brace while it waits for the text asset. The load
    // itself carries on, and its completion must not resume a coroutine that no longer exists.
    AssetTask task = LoadTwo(trace, false);
  }
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return AssetLoader::PendingLoadCount() == 0; }));
  // Extra frames after the load has drained, so that a late resume would have time to add to the
  // trace.
  Frames(2);
  EXPECT_EQ(trace, std::vector<std::string>{"located 3"});
}
