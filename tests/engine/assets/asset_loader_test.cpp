/*
 * Checks the asset loader from request to release: a key, GUID or label is looked up in the
 * catalog, worker threads decode the file, and a step in the frame finishes the load and calls the
 * callbacks on the main thread. Handles to one asset share a single decoded object, which is freed
 * when the last of them is released. Tests therefore tick frames until a handle is done before
 * they read its result. Failures travel the same path and arrive on the handle as a status and a
 * reason.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/files.h"
#include "engine/render/texture2d.h"
#include "tests/engine/assets/asset_fixture.h"

using namespace Engine;
using Marrowfen::Testing::AssetTest;
using Marrowfen::Testing::g_numberDecodes;
using Marrowfen::Testing::Number;

using AssetLoaderTest = AssetTest;

TEST_F(AssetLoaderTest, HandlesOfOneAssetShareOneDecodeAndCompleteOnTheMainThread) {
  auto main = std::this_thread::get_id();
  auto a = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  auto b = AssetLoader::LoadAssetAsync<Number>("0a0000000000000000000000000000b1");  // same asset by GUID
  ASSERT_TRUE(a.IsValid());
  // Holds even if a worker has already decoded the file, because a load is completed only in a
  // frame's completion step.
  EXPECT_FALSE(a.IsDone());
  EXPECT_EQ(a.Status(), AsyncOperationStatus::None);
  int completions = 0;
  a.OnCompleted([&](const AssetHandle<Number>& h) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded);
    ++completions;
  });
  ASSERT_TRUE(FramesUntil([&] { return a.IsDone() && b.IsDone(); }));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a.Result()->value, 7);
  EXPECT_EQ(a.Result(), b.Result());
  EXPECT_EQ(g_numberDecodes.load(), 1);
  // The loader counts decodes by file and type name, so the address and the GUID lead to the same
  // entry.
  EXPECT_EQ(AssetLoader::DecodeCount("numbers/seven.num#Number"), 1);

  // A request for an asset already held is done at once; its callback waits for the next completion step.
  auto c = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  EXPECT_TRUE(c.IsDone());
  EXPECT_EQ(c.Result(), a.Result());
  bool late = false;
  c.OnCompleted([&](const AssetHandle<Number>&) { late = true; });
  // Even on a finished handle the callback is not called from inside OnCompleted, so a caller can
  // finish its own setup first.
  EXPECT_FALSE(late);
  Frames(1);
  EXPECT_TRUE(late);
  EXPECT_EQ(g_numberDecodes.load(), 1);
}

TEST_F(AssetLoaderTest, AssetIsFreedWhenItsLastHandleIsReleased) {
  auto a = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  auto b = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  ASSERT_TRUE(FramesUntil([&] { return a.IsDone() && b.IsDone(); }));
  // A weak pointer does not keep the asset alive, so it shows the moment the loader lets go of the
  // last strong reference.
  std::weak_ptr<Number> weak = a.Result();
  int destroyedA = 0, destroyedB = 0;
  // Each handle has its own destroyed callback, which runs when that handle is released and not
  // when the asset is freed: a's runs while b still keeps the asset.
  a.OnDestroyed([&](const AsyncOperationHandle& h) {
    EXPECT_EQ(h.DebugName(), "Numbers/Seven (Number)");
    ++destroyedA;
  });
  b.OnDestroyed([&](const AsyncOperationHandle&) { ++destroyedB; });

  AssetLoader::Release(a);
  EXPECT_FALSE(a.IsValid());
  EXPECT_EQ(a.Result(), nullptr);
  EXPECT_EQ(destroyedA, 1);
  EXPECT_FALSE(weak.expired()) << "b still holds the asset";
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 1);

  AssetLoader::Release(b);
  EXPECT_EQ(destroyedB, 1);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);

  // A second release of the same handle is refused, with one warning.
  LogCapture log;
  b.Release();
  EXPECT_EQ(log.Count(LogLevel::Warning, "[AssetLoader] Release of an invalid handle Numbers/Seven (Number) ignored"), 1);

  // Loading again decodes again.
  auto again = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  ASSERT_TRUE(FramesUntil([&] { return again.IsDone(); }));
  // The count rises to 2 because nothing of the freed asset was kept for reuse.
  EXPECT_EQ(g_numberDecodes.load(), 2);
  again.Release();
}

TEST_F(AssetLoaderTest, AcquiredHandleKeepsTheAssetUntilEveryHolderReleased) {
  auto first = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  // Acquire adds a reference to the same handle, unlike a second load, which gives a handle of its
  // own. One release lowers the count from 2 to 1 and both variables stay usable; the second
  // release ends both.
  auto second = first.Acquire();
  EXPECT_EQ(first.ReferenceCount(), 2);
  ASSERT_TRUE(FramesUntil([&] { return first.IsDone(); }));
  first.Release();
  EXPECT_TRUE(second.IsValid());
  EXPECT_EQ(second.Result()->value, 7);
  second.Release();
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);
}

TEST_F(AssetLoaderTest, ReleaseWhileLoadingDropsTheResultAndCallsNoCallback) {
  bool called = false;
  auto h = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  h.OnCompleted([&](const AssetHandle<Number>&) { called = true; });
  h.Release();
  // The decode is not cancelled by the release. Waiting for both the decode count and an empty
  // queue makes sure the unwanted result has really arrived and been dropped before the checks.
  ASSERT_TRUE(FramesUntil([&] { return g_numberDecodes.load() == 1 && AssetLoader::PendingLoadCount() == 0; }));
  Frames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);
}

TEST_F(AssetLoaderTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  auto h = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  h.OnCompleted([](const AssetHandle<Number>&) { throw std::runtime_error("oops"); });
  bool second = false;
  // Registered after the throwing callback, so it can run only if the loader goes on past the
  // exception.
  h.OnCompleted([&](const AssetHandle<Number>&) { second = true; });
  ASSERT_TRUE(FramesUntil([&] { return second; }));
  EXPECT_EQ(log.Count(LogLevel::Error, "[AssetLoader] A completion callback of Numbers/Seven (Number) threw: oops"), 1);
  h.Release();
}

// The error is the bare reason as found on the handle. The log line is the same text behind the
// loader's prefix, so one string serves both checks.
struct FailureCase {
  const char* key;
  bool asText;  // ask as TextAsset instead of Number
  const char* error;
};

TEST_F(AssetLoaderTest, FailedLoadsReportTheReasonOnTheHandleAndInOneLogLine) {
  const FailureCase cases[] = {
      {"Numbers/Gone", false, "Missing file 'numbers/gone.num' of 'Numbers/Gone'"},
      {"Numbers/Bad", false, "Cannot decode 'numbers/bad.num' of 'Numbers/Bad': not a number"},
      {"Numbers/Seven", true, "Wrong type: 'Numbers/Seven' is Number (Marrowfen::Testing::Number), asked as Engine::TextAsset"},
      {"No/Such/Key", false, "Unknown key 'No/Such/Key'"},
      {"Mystery", false, "No decoder registered for type 'Mystery' of 'Mystery'"},
  };
  // A caller that reports failures itself gets the same reason on the handle and no line from the loader.
  for (FailureReport report : {FailureReport::Loader, FailureReport::Caller})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      LogCapture log;
      // The two loads return handles of different types, so both are turned into the untyped
      // handle to give the conditional one type.
      AsyncOperationHandle h = c.asText ? AsyncOperationHandle(AssetLoader::LoadAssetAsync<TextAsset>(c.key, report))
                                        : AsyncOperationHandle(AssetLoader::LoadAssetAsync<Number>(c.key, report));
      ASSERT_TRUE(h.IsValid());
      EXPECT_FALSE(h.IsDone()) << "fails in the completion step, not inside the call";
      int completions = 0;
      h.OnCompleted([&](const AsyncOperationHandle&) { ++completions; });
      ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
      EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed);
      EXPECT_EQ(h.OperationException(), c.error);
      // Reading a failed handle gives null, so callers must look at the status or the pointer
      // before using the asset.
      EXPECT_EQ(AssetHandle<Number>(h).Result(), nullptr);
      EXPECT_EQ(completions, 1);
      const size_t lines = report == FailureReport::Loader ? 1 : 0;
      EXPECT_EQ(log.Count(std::string("[AssetLoader] ") + c.error), int(lines));
      // Counting all entries as well catches a second line with other wording, which the exact
      // match above would miss.
      EXPECT_EQ(log.Entries().size(), lines);
      h.Release();
    }
  // The game goes on: a good asset still loads afterwards.
  auto ok = AssetLoader::LoadAssetAsync<TextAsset>("Texts/Hello");
  ASSERT_TRUE(FramesUntil([&] { return ok.IsDone(); }));
  EXPECT_EQ(ok.Result()->text, "Hello");
  EXPECT_EQ(ok.Result()->name, "hello");
}

TEST_F(AssetLoaderTest, WaitForCompletionFinishesOneLoadNowAndLeavesTheOthersToTheFrame) {
  auto quad = AssetLoader::LoadAssetAsync<Texture2D>("Images/Quad");
  // Waiting on the first handle must also finish this one, since both stand for the same load.
  auto sharing = AssetLoader::LoadAssetAsync<Texture2D>("Images/Quad");
  auto other = AssetLoader::LoadAssetAsync<TextAsset>("Texts/Hello");
  int sharingCompletions = 0;
  sharing.OnCompleted([&](const AssetHandle<Texture2D>&) { ++sharingCompletions; });
  EXPECT_TRUE(AssetLoader::WaitForCompletion(quad));
  EXPECT_EQ(quad.Status(), AsyncOperationStatus::Succeeded);
  ASSERT_NE(quad.Result(), nullptr);
  EXPECT_EQ(sharing.Result(), quad.Result());
  // The callback of the sharing handle has already run inside the wait, with no frame ticked in
  // between.
  EXPECT_EQ(sharingCompletions, 1);
  EXPECT_FALSE(other.IsDone()) << "another load completes in the frame's completion step, as ever";
  Frames(1);
  EXPECT_TRUE(other.IsDone());
  // The frame's completion step must not announce a load again that the wait has already finished.
  EXPECT_EQ(sharingCompletions, 1);
  EXPECT_EQ(AssetLoader::DecodeCount("images/quad.png#Texture"), 1);

  // Loads that fail (a damaged file, an unknown key) are finished at once too, and only once.
  for (const char* key : {"Images/Truncated", "No/Such/Key"}) {
    SCOPED_TRACE(key);
    auto h = AssetLoader::LoadAssetAsync<Texture2D>(key, FailureReport::Caller);
    int completions = 0;
    h.OnCompleted([&](const AssetHandle<Texture2D>&) { ++completions; });
    // True means that the load has finished, not that it succeeded, so the status still has to be
    // read.
    EXPECT_TRUE(AssetLoader::WaitForCompletion(h));
    EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(h.OperationException(), "");
    Frames(2);
    EXPECT_EQ(completions, 1);
  }
}

// An empty key is refused inside the call, with no handle to wait on. An unknown key differs: it
// gives a valid handle that fails in a later step.
TEST_F(AssetLoaderTest, EmptyKeyGivesAnInvalidHandleAtOnce) {
  LogCapture log;
  auto h = AssetLoader::LoadAssetAsync<Number>("");
  EXPECT_FALSE(h.IsValid());
  EXPECT_EQ(h.Status(), AsyncOperationStatus::None);
  // An invalid handle registers no callback and returns 0 in place of an id.
  EXPECT_EQ(h.OnCompleted([](const AssetHandle<Number>&) {}), 0u);
  EXPECT_FALSE(AssetLoader::LoadAssetsAsync<Number>("").IsValid());
  EXPECT_EQ(log.Count(LogLevel::Warning, "[AssetLoader] Load with an empty key refused"), 2);
}

TEST_F(AssetLoaderTest, LabelFindsItsLocationsAndLoadsThoseOfTheAskedType) {
  auto locations = AssetLoader::LoadResourceLocationsAsync("greetings");
  EXPECT_TRUE(locations.IsDone());
  std::vector<std::string> addresses;
  for (auto& loc : locations.Result()) addresses.push_back(loc->primaryKey);
  EXPECT_EQ(addresses, (std::vector<std::string>{"Texts/Hello", "Texts/Goodbye", "Numbers/Seven"}));
  // The type narrows the label's three locations to the two texts. The number has the label too
  // but is left out.
  EXPECT_EQ(AssetLoader::Locate("greetings", typeid(TextAsset)).size(), 2u);
  EXPECT_TRUE(AssetLoader::Locate("nobody").empty());

  std::vector<std::string> arrived;
  auto all = AssetLoader::LoadAssetsAsync<TextAsset>(
      "greetings", [&](const std::shared_ptr<TextAsset>& t) { arrived.push_back(t->text); });
  ASSERT_TRUE(FramesUntil([&] { return all.IsDone(); }));
  EXPECT_EQ(all.Status(), AsyncOperationStatus::Succeeded);
  ASSERT_EQ(all.Result().size(), 2u);
  EXPECT_EQ(all.Result()[0]->text, "Hello");
  EXPECT_EQ(all.Result()[1]->text, "Goodbye");
  // The per-asset callback has no promised order, so the arrivals are sorted before the
  // comparison. The result list needs no sorting, as it follows the order of the locations.
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<std::string>{"Goodbye", "Hello"}));
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 2);
  // The group handle holds both assets, so this one release takes the live count from 2 to 0.
  all.Release();
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);

  LogCapture log;
  auto none = AssetLoader::LoadAssetsAsync<TextAsset>("nobody");
  ASSERT_TRUE(FramesUntil([&] { return none.IsDone(); }));
  EXPECT_EQ(none.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(none.OperationException(), "Unknown key 'nobody'");
}

// A base type and a type derived from it, for asking for the same asset under either one.
struct Shape {
  virtual ~Shape() = default;
  std::string kind;
};
struct Circle : Shape {
  bool madeOnMainThread = false;
};

TEST_F(AssetLoaderTest, MainThreadStepFinishesTheAssetAndBaseTypesHandOut) {
  auto main = std::this_thread::get_id();
  // Atomic because a worker thread writes it and the main thread reads it.
  std::atomic<bool> decodedOffMain{false};
  // Takes the place of the decoder that the fixture registered under this name. Listing Shape
  // after Circle lets the asset also be requested as its base type.
  AssetTypes::Register<Circle, Shape>("Number", [&](const AssetSource& src) {
    decodedOffMain = std::this_thread::get_id() != main;
    std::string text(src.Text());
    // Decoding happens in two stages: the worker reads the text, and the returned function builds
    // the object later on the main thread. It captures by value because the decoder's local
    // variables are gone by then.
    return Decoded<Circle>::OnMainThread([text, main](std::string&) {
      auto c = std::make_shared<Circle>();
      c->kind = "circle " + text;
      c->madeOnMainThread = std::this_thread::get_id() == main;
      return c;
    });
  });
  auto asBase = AssetLoader::LoadAssetAsync<Shape>("Numbers/Seven");
  auto asSelf = AssetLoader::LoadAssetAsync<Circle>("Numbers/Seven");
  ASSERT_TRUE(FramesUntil([&] { return asBase.IsDone() && asSelf.IsDone(); }));
  EXPECT_TRUE(decodedOffMain);
  ASSERT_NE(asBase.Result(), nullptr);
  EXPECT_EQ(asBase.Result()->kind, "circle 7");
  EXPECT_TRUE(asSelf.Result()->madeOnMainThread);
  // Both requests must lead to one object, not to a copy for each type. The untyped handle is
  // checked against the Circle's address as well.
  EXPECT_EQ(asBase.Result().get(), static_cast<Shape*>(asSelf.Result().get()));
  EXPECT_EQ(AssetHandle<>(asBase).Result().get(), static_cast<void*>(asSelf.Result().get()));
  asBase.Release();
  asSelf.Release();
}

TEST_F(AssetLoaderTest, CatalogProblemsAreLoggedAndSkipped) {
  // Drops the fixture's catalog, so the lookups below can find only what the bad catalog adds.
  AssetLoader::Reset();
  LogCapture log;
  EXPECT_FALSE(AssetLoader::LoadCatalog(SourcePath("tests/fixtures/assets/broken_catalog.json")));
  EXPECT_TRUE(log.Contains("broken_catalog.json is not valid JSON"));
  // A file that is not JSON fails as a whole, but bad entries inside a readable one are skipped
  // singly and the load still succeeds. An unknown field costs only a warning.
  ASSERT_TRUE(AssetLoader::LoadCatalog(SourcePath("tests/fixtures/assets/bad_catalog.json")));
  EXPECT_TRUE(log.Contains("entry 1 skipped: 'Escapes' names a file outside the content folder: ../../secret.txt"));
  EXPECT_TRUE(log.Contains("entry 2 skipped: 'NoGuid' has no valid guid"));
  EXPECT_TRUE(log.Contains("entry 4 skipped: entry is not an object"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "[AssetLoader] Unknown field 'colour' in catalog entry ignored"), 1);
  EXPECT_EQ(AssetLoader::Locate("Fine").size(), 1u);
  EXPECT_EQ(AssetLoader::Locate("Extra").size(), 1u);
  // A skipped entry leaves nothing behind: its address must not be found, or a path that leaves
  // the content folder could still be loaded.
  EXPECT_TRUE(AssetLoader::Locate("Escapes").empty());
}

TEST_F(AssetLoaderTest, AppResetLetsEveryLoadGoSilently) {
  auto h = AssetLoader::LoadAssetAsync<Number>("Numbers/Seven");
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  bool notified = false;
  h.OnDestroyed([&](const AsyncOperationHandle&) { notified = true; });
  // The reset ends every handle but skips the destroyed callbacks, which could refer to objects
  // that went away with their scenes.
  App::Reset();
  EXPECT_FALSE(h.IsValid());
  EXPECT_FALSE(notified) << "owners of callbacks are gone with their scenes";
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);
  LogCapture log;
  h.Release();  // a component's OnDestroy after the reset
  // Releasing a dead handle normally gives a warning. After a reset it must be silent, because the
  // owner did nothing wrong.
  EXPECT_EQ(log.Entries().size(), 0u);
}

using ContentCatalogTest = Marrowfen::Testing::EngineTest;

TEST_F(ContentCatalogTest, ShippedCatalogReadsCleanlyAndNamesExistingFiles) {
  // Capturing starts before the locators are asked for, so a problem logged by that call is
  // counted.
  LogCapture log;
  const auto& locators = AssetLoader::ResourceLocators();
  ASSERT_EQ(locators.size(), 1u);
  EXPECT_EQ(log.Entries().size(), 0u) << (log.Entries().empty() ? "" : log.Entries().front().message);
  // With no locations the loop below would check nothing and still pass.
  ASSERT_FALSE(locators.front()->Locations().empty());
  for (auto& loc : locators.front()->Locations()) {
    SCOPED_TRACE(loc->primaryKey);
    EXPECT_TRUE(Files::Exists(loc->contentRoot + "/" + loc->file));
    // Looks each address up again through the public call. A second match would mean that another
    // entry answers to the same text.
    EXPECT_EQ(AssetLoader::Locate(loc->primaryKey).size(), 1u) << "addresses are unique";
  }
}
