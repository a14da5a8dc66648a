/*
 * Drives the shell's manager directly through its singleton, without loading a scene, and checks
 * how it remembers characters and the first play. What it saves is followed into the save data
 * store: artwork becomes a rescue in the profiles, while the first-play flag has a key of its own.
 * The enumeration names and the step from one scene state to the next are checked separately.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/storage/save_data_store.h"
#include "game/shell/shell.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using MFN::Globals;
using MFN::Manager;
using MFN::Profiles::ProfileManager;
using C = Globals::CHARACTERS;

using ManagerTest = EngineTest;

TEST_F(ManagerTest, CharacterReadsNoneAsTheFirstCharacterAndKeepsIt) {
  Manager* m = Manager::Instance();
  EXPECT_EQ(m->Character(), C::Colonel_Wemby);
  m->SetCharacter(C::Quibble);
  EXPECT_EQ(m->Character(), C::Quibble);
  m->SetCharacter(C::None);
  EXPECT_EQ(m->Character(), C::Colonel_Wemby);
}

TEST_F(ManagerTest, SaveArtworkRemembersTheCharacterAndStoresARescue) {
  ProfileManager::Instance()->Init();
  Manager* m = Manager::Instance();
  // Before a save this is the first character; None appears after the reset at the end.
  EXPECT_EQ(m->SavedCharacter(), C::Colonel_Wemby);
  Engine::LogCapture log;
  m->SaveArtwork(C::Tansy, 0);
  m->SaveArtwork(C::Tansy, 41);  // the id plays no part
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "[Manager] SaveArtwork. Tansy"), 2);
  EXPECT_EQ(m->SavedCharacter(), C::Tansy);
  auto stored = nlohmann::json::parse(*Engine::SaveDataStore::LoadJson("Profiles"));
  // Saving the same character twice keeps two entries; the character is stored as a number, 5 for
  // Tansy.
  ASSERT_EQ(stored[0]["RescueData"].size(), 2u);
  EXPECT_EQ(stored[0]["RescueData"][1]["Character"], 5);
  m->ResetSavedCharacter();
  EXPECT_EQ(m->SavedCharacter(), C::None);
}

TEST_F(ManagerTest, FirstPlaySurvivesRestartsAndProfileResets) {
  EXPECT_TRUE(Manager::Instance()->FirstPlay());
  Manager::Instance()->FirstPlayComplete();
  EXPECT_FALSE(Manager::Instance()->FirstPlay());
  EXPECT_EQ(Engine::SaveDataStore::LoadJson("FIRST_PLAY"), "false");

  ProfileManager::Instance()->Reset();
  EXPECT_FALSE(Manager::Instance()->FirstPlay());

  // Acts as a restart: the manager is gone, so the next Instance() builds a new one that has to
  // take the flag from the store.
  Engine::App::Reset();
  Engine::SaveDataStore::Close();
  EXPECT_FALSE(Manager::HasInstance());
  EXPECT_FALSE(Manager::Instance()->FirstPlay());
}

TEST_F(ManagerTest, MemberNamesAreTheTextsOfTheEnumerations) {
  EXPECT_EQ(Globals::Name(C::Colonel_Wemby), "Colonel_Wemby");
  EXPECT_EQ(Globals::Name(C::Zephyr), "Zephyr");
  EXPECT_EQ(static_cast<int>(C::None), 99);
  EXPECT_EQ(Globals::Name(Globals::SCENE_NAMES::s03_ComputerMap), "s03_ComputerMap");
  // 7 names no scene, which gives an empty text rather than a failure.
  EXPECT_EQ(Globals::Name(static_cast<Globals::SCENE_NAMES>(7)), "");
  EXPECT_EQ(Globals::ParseCharacter("Dusk"), C::Dusk);
  EXPECT_FALSE(Globals::ParseCharacter("dusk"));
}

TEST_F(ManagerTest, BaseStateMovesItsMachineOn) {
  // Kept inactive until both states are in place, so the machine starts with its children complete
  // and picks the first.
  Engine::GameObject* machineObject = Engine::GameObject::CreateInactive("Machine");
  auto* machine = machineObject->AddComponent<Engine::SceneStateMachine>();
  Engine::GameObject* first = Engine::GameObject::Create("First", machineObject->GetTransform());
  first->AddComponent<Engine::SceneState>();
  auto* state = first->AddComponent<MFN::BaseState>();
  Engine::GameObject::Create("Second", machineObject->GetTransform())->AddComponent<Engine::SceneState>();
  machineObject->SetActive(true);
  ASSERT_EQ(machine->CurrentState(), first);
  state->Next();
  EXPECT_EQ(machine->CurrentState()->Name(), "Second");
}

}  // namespace
}  // namespace Marrowfen::Testing
