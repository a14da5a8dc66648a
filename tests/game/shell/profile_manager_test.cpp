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

nlohmann::json StoredProfiles() {
  auto text = Engine::SaveDataStore::LoadJson(ProfileManager::KEY_PROFILES);
  return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

class ProfileManagerTest : public EngineTest {
 protected:
  ProfileManager* Profiles() { return ProfileManager::Instance(); }
  // A new process on the same data folder: every object gone, the store closed and reopened.
  void Restart() {
    Engine::App::Reset();
    Engine::SaveDataStore::Close();
  }
};

TEST_F(ProfileManagerTest, InitStoresOneNewProfileOnce) {
  EXPECT_FALSE(Engine::SaveDataStore::HasKey("Profiles"));
  Profiles()->Init();
  nlohmann::json stored = StoredProfiles();
  ASSERT_EQ(stored.size(), 1u);
  const std::string id = stored[0]["Id"];
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  EXPECT_EQ(stored[0]["RescueData"], nlohmann::json::array());
  EXPECT_EQ(stored[0]["HasCompletedAllRescues"], false);

  // A second Init neither replaces the profile nor writes.
  Engine::SaveDataStore::Delete("Profiles");
  Profiles()->Init();
  EXPECT_FALSE(Engine::SaveDataStore::HasKey("Profiles"));
  EXPECT_EQ(Profiles()->ActiveProfile().Id, id);
}

TEST_F(ProfileManagerTest, ActiveProfileBeforeInitCreatesAndStoresIt) {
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

TEST_F(ProfileManagerTest, StoredListOutlivesARestartButANewRunStartsAFreshProfile) {
  Profiles()->Init();
  Profiles()->SaveRescue(C::Zephyr);
  const std::string oldId = Profiles()->ActiveProfile().Id;
  Restart();
  // The reopened store still holds what the last run wrote...
  nlohmann::json stored = StoredProfiles();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["Id"], oldId);
  EXPECT_EQ(stored[0]["RescueData"][0]["Character"], 6);
  // ...and the new run does not read it: its profile is new and empty.
  EXPECT_FALSE(ProfileManager::HasInstance());
  Profiles()->Init();
  EXPECT_NE(Profiles()->ActiveProfile().Id, oldId);
  EXPECT_TRUE(Profiles()->ActiveProfile().RescueData.empty());
}

TEST_F(ProfileManagerTest, RescueBeforeInitIsRefusedWithALogLine) {
  Engine::LogCapture log;
  Profiles()->SaveRescue(C::Rumble);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ProfileManager] SaveRescue before Init; rescue of Rumble not saved"),
            1);
  EXPECT_FALSE(Engine::SaveDataStore::HasKey("Profiles"));
}

}  // namespace
}  // namespace Marrowfen::Testing
