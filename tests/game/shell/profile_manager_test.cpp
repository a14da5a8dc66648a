/*
 * Drives the profile manager against the real save store and compares the profile it holds in
 * memory with the JSON stored under its key. Most tests run Init, change the profile through
 * rescues, completion or a reset, then read the stored list back separately, so a change that
 * reached only one side fails. Restart drops the live objects and closes the store, which makes
 * the next Init depend on the stored value alone. The later tests feed that Init damaged values,
 * or leave it out.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/core.h"
#include "engine/storage/save_data_store.h"
#include "game/shell/shell.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using MFN::Globals;
using MFN::Profiles::ProfileManager;
using C = Globals::CHARACTERS;

// Gives a null JSON value when the key is absent; its size is 0, so a size check fails plainly.
// Text that is not JSON makes parse throw, which fails the test.
nlohmann::json StoredProfiles() {
  auto text = Engine::SaveDataStore::LoadJson(ProfileManager::KEY_PROFILES);
  return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

class ProfileManagerTest : public EngineTest {
 protected:
  // Asks for the instance on every call, because a pointer kept across Restart would refer to a
  // destroyed object.
  ProfileManager* Profiles() { return ProfileManager::Instance(); }
  // A new process on the same data folder: every object gone, the store closed and reopened.
  void Restart() {
    Engine::App::Reset();
    Engine::SaveDataStore::Close();
  }
};

TEST_F(ProfileManagerTest, InitStoresOneNewProfileOnce) {
  EXPECT_FALSE(Engine::SaveDataStore::HasKey("Profiles"));
  Engine::LogCapture log;
  Profiles()->Init();
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "[ProfileManager] No stored profile under 'Profiles': starting a new one"), 1);
  nlohmann::json stored = StoredProfiles();
  ASSERT_EQ(stored.size(), 1u);
  const std::string id = stored[0]["Id"];
  // The shape of a random UUID in lower case: the version digit 4 opens the third group, and 8, 9,
  // a or b the fourth.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  EXPECT_EQ(stored[0]["RescueData"], nlohmann::json::array());
  EXPECT_EQ(stored[0]["HasCompletedAllRescues"], false);

  // A second Init neither replaces the profile nor writes.
  Engine::SaveDataStore::Delete("Profiles");
  // With the key just deleted, any write by this call would bring it back and be seen.
  Profiles()->Init();
  EXPECT_FALSE(Engine::SaveDataStore::HasKey("Profiles"));
  EXPECT_EQ(Profiles()->ActiveProfile().Id, id);
}

TEST_F(ProfileManagerTest, ActiveProfileBeforeInitCreatesAndStoresIt) {
  // This first read has to create the profile itself, since nothing has called Init.
  EXPECT_TRUE(Profiles()->ActiveProfile().RescueData.empty());
  EXPECT_TRUE(Profiles()->Initialised());
  EXPECT_EQ(StoredProfiles()[0]["Id"], Profiles()->ActiveProfile().Id);
}

TEST_F(ProfileManagerTest, RescuesAppendInOrderAndRewriteTheList) {
  Profiles()->Init();
  Profiles()->SaveRescue(C::Tansy);
  Profiles()->SaveRescue(C::Dusk);
  Profiles()->SaveRescue(C::Tansy);  // a second rescue of the same character counts too
  EXPECT_EQ(Profiles()->ActiveProfile().RescueData.size(), 3u);
  // Characters are stored as enum numbers, Tansy as 5 and Dusk as 1, so renumbering the enum would
  // change what existing saves mean. Array equality also checks the order.
  EXPECT_EQ(StoredProfiles()[0]["RescueData"],
            nlohmann::json::parse(R"([{"Character":5,"ImageUrl":null},{"Character":1,"ImageUrl":null},
                                       {"Character":5,"ImageUrl":null}])"));
  Profiles()->GameCompleted();
  Profiles()->GameCompleted();
  EXPECT_TRUE(Profiles()->ActiveProfile().HasCompletedAllRescues);
  EXPECT_EQ(StoredProfiles()[0]["HasCompletedAllRescues"], true);
  EXPECT_EQ(Profiles()->Profiles().size(), 1u);
}

TEST_F(ProfileManagerTest, ResetStoresExactlyAFreshProfile) {
  Profiles()->Init();
  // A copy, since Reset replaces the Id that a reference might still follow.
  const std::string oldId = Profiles()->ActiveProfile().Id;
  Profiles()->SaveRescue(C::Nib);
  Profiles()->GameCompleted();
  Profiles()->Reset();
  const auto& p = Profiles()->ActiveProfile();
  EXPECT_NE(p.Id, oldId);
  EXPECT_TRUE(p.RescueData.empty());
  EXPECT_FALSE(p.HasCompletedAllRescues);
  nlohmann::json stored = StoredProfiles();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["Id"], p.Id);
  EXPECT_EQ(stored[0]["RescueData"].size(), 0u);
}

TEST_F(ProfileManagerTest, ARestartMakesTheStoredProfileActiveAgain) {
  Profiles()->Init();
  Profiles()->SaveRescue(C::Zephyr);
  // The same character twice, so that a load which merged duplicates would give one entry instead
  // of two.
  Profiles()->SaveRescue(C::Zephyr);
  Profiles()->GameCompleted();
  const std::string oldId = Profiles()->ActiveProfile().Id;
  const nlohmann::json before = StoredProfiles();
  Restart();
  EXPECT_FALSE(ProfileManager::HasInstance());
  Profiles()->Init();
  const auto& p = Profiles()->ActiveProfile();
  EXPECT_EQ(p.Id, oldId);
  ASSERT_EQ(p.RescueData.size(), 2u);
  EXPECT_EQ(p.RescueData[1].Character, C::Zephyr);
  EXPECT_TRUE(p.HasCompletedAllRescues);
  EXPECT_EQ(StoredProfiles(), before);  // same record, same key

  // Reset still starts over, and the next run reads the fresh profile.
  Profiles()->Reset();
  const std::string freshId = Profiles()->ActiveProfile().Id;
  Restart();
  Profiles()->Init();
  EXPECT_EQ(Profiles()->ActiveProfile().Id, freshId);
  EXPECT_TRUE(Profiles()->ActiveProfile().RescueData.empty());
}

TEST_F(ProfileManagerTest, ADamagedStoredValueStartsANewProfileWithOneLogLine) {
  const std::string good = R"({"Id":"a","RescueData":[{"Character":1,"ImageUrl":null}],"HasCompletedAllRescues":false})";
  struct Case {
    const char* stored;
    const char* problem;
  };
  // An empty list counts as damage too, not as a first run, so it must give the warning.
  const Case cases[] = {
      {"[]", "not a list of profiles"},
      {R"({"Id":"a"})", "not a list of profiles"},
      {R"([{"RescueData":[],"HasCompletedAllRescues":false}])", "Id is missing or not text"},
      {R"([{"Id":"a","RescueData":{},"HasCompletedAllRescues":false}])", "RescueData is not a list"},
      {R"([{"Id":"a","RescueData":[{"Character":99}],"HasCompletedAllRescues":false}])",
       "RescueData[0].Character 99 is not a character"},
      {R"([{"Id":"a","RescueData":[{"Character":"Dusk"}],"HasCompletedAllRescues":false}])",
       "RescueData[0].Character is not a number"},
      {R"([{"Id":"a","RescueData":[],"HasCompletedAllRescues":1}])", "HasCompletedAllRescues is not true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Init does nothing once a profile is active, so without a restart each later case would keep
    // the first one's profile.
    Restart();
    ASSERT_TRUE(Engine::SaveDataStore::SaveJson("Profiles", c.stored));
    Engine::LogCapture log;
    Profiles()->Init();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, std::string("[ProfileManager] Stored value under 'Profiles' is "
                                                               "unreadable (") + c.problem + "): starting a new profile"),
              1);
    // Counts by tag alone, so a second message about the same value would fail here.
    EXPECT_EQ(log.CountContaining("[ProfileManager]"), 1);
    // Five of the seven values carry the Id "a"; none of it may be salvaged.
    EXPECT_NE(Profiles()->ActiveProfile().Id, "a");
    EXPECT_TRUE(Profiles()->ActiveProfile().RescueData.empty());
    EXPECT_EQ(StoredProfiles()[0]["Id"], Profiles()->ActiveProfile().Id);  // the new profile replaces the bad value
  }
  // A well-formed value beside them loads (the table's faults are each one change away from it).
  Restart();
  ASSERT_TRUE(Engine::SaveDataStore::SaveJson("Profiles", "[" + good + "]"));
  Profiles()->Init();
  EXPECT_EQ(Profiles()->ActiveProfile().Id, "a");
  // The stored 1 comes back as Dusk; at() throws on an empty list, where [] would be undefined.
  EXPECT_EQ(Profiles()->ActiveProfile().RescueData.at(0).Character, C::Dusk);
}

// Unlike ActiveProfile, SaveRescue does not create a profile on demand: the rescue is dropped and
// the key stays absent.
TEST_F(ProfileManagerTest, RescueBeforeInitIsRefusedWithALogLine) {
  Engine::LogCapture log;
  Profiles()->SaveRescue(C::Rumble);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ProfileManager] SaveRescue before Init; rescue of Rumble not saved"),
            1);
  EXPECT_FALSE(Engine::SaveDataStore::HasKey("Profiles"));
}

}  // namespace
}  // namespace Marrowfen::Testing
