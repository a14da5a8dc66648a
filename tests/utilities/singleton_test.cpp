/*
 * Tests how a singleton component is created on demand, kept across scene loads, rid of duplicates
 * and switched off after its destruction. Each test reads Instance at a chosen moment, before,
 * during or after the creation step, and compares the object, the registration count and the log.
 * BuildScope holds the creation step back where a test needs to act before it. Because the state
 * is static, the tests depend on separate types, not on any reset between them.
 */
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "utilities/singleton.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

// The singleton's state is class-wide and, once an instance is destroyed,
// stays "quitting" for the process: every test uses its own type.
namespace SingletonTest {

// Passing Self on to the base gives each type its own singleton state, and the static counter is
// likewise separate for each Self. A shared counter would mix the registrations of different
// tests.
template <class Self>
struct Counted : Fernhall::Singleton<Self> {
  static inline int registrations = 0;
  void OnRegistration() override { ++registrations; }
};
struct Created : Counted<Created> {};
struct Duplicated : Counted<Duplicated> {};
struct Quitting : Counted<Quitting> {};
struct Local : Counted<Local> {};
struct Crowded : Counted<Crowded> {};

}  // namespace SingletonTest

namespace {

using namespace SingletonTest;

class SceneSingleton : public EngineTest {};

TEST_F(SceneSingleton, InstanceCreatesOneSurvivingObjectAndLogsOnce) {
  LogCapture log;
  Created* first = Created::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGameObject()->Name(), "(singleton) SingletonTest::Created");
  EXPECT_EQ(log.Count(LogLevel::Info,
                      "[Singleton] An instance of SingletonTest::Created is needed in the scene, so "
                      "'(singleton) SingletonTest::Created' was created"),
            1);
  EXPECT_EQ(Created::registrations, 1);
  log.Clear();
  // A second read returns the same object and, as the empty log below shows, does not create or
  // announce another.
  EXPECT_EQ(Created::Instance(), first);
  EXPECT_TRUE(Created::HasInstance());
  EXPECT_TRUE(log.Entries().empty());

  SceneManager::RegisterScene("next", [](Scene&) {});
  SceneManager::LoadSceneImmediate("next");
  EXPECT_EQ(Created::Instance(), first);
  // Living in the persistent scene is what lets the object outlast the load of "next".
  EXPECT_EQ(first->GetGameObject()->GetScene(), SceneManager::PersistentScene());
  EXPECT_EQ(FindObjectsOfType<Created>().size(), 1u);
}

TEST_F(SceneSingleton, TheNewerOfTwoInAScenesDestroysItselfAndTheFirstStaysUsable) {
  LogCapture log;
  // The builder runs on every load of the scene, and the order of its two lines decides which
  // object is the older.
  SceneManager::RegisterScene("two", [](Scene&) {
    GameObject::Create("older")->AddComponent<Duplicated>();
    GameObject::Create("newer")->AddComponent<Duplicated>();
  });
  SceneManager::LoadSceneImmediate("two");
  auto all = FindObjectsOfType<Duplicated>();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->GetGameObject()->Name(), "older");
  EXPECT_EQ(log.Count(LogLevel::Info,
                      "[Singleton] More than one singleton exists in this Scene. Destroying the newer one called "
                      "'newer'. You may wish to set up a Bootstrapper Scene so this does not occur."),
            1);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  // Removing the duplicate must not switch the singleton off.
  EXPECT_EQ(Duplicated::Instance(), all[0]);
  // Still one: the duplicate was destroyed without registering.
  EXPECT_EQ(Duplicated::registrations, 1);
  // Loading the scene again: its copy is the newer one now.
  SceneManager::LoadSceneImmediate("two");
  EXPECT_EQ(Duplicated::Instance(), all[0]);
  EXPECT_EQ(FindObjectsOfType<Duplicated>().size(), 1u);
  // The reload makes another "older" and "newer" beside the survivor of the first load. Both are
  // now duplicates, so this time a line names 'older' as well.
  EXPECT_EQ(log.CountContaining("Destroying the newer one called 'older'"), 1);
}

TEST_F(SceneSingleton, AfterTheInstanceIsDestroyedInstanceWarnsAndGivesNone) {
  Quitting* q = Quitting::Instance();
  ASSERT_NE(q, nullptr);
  DestroyImmediate(q->GetGameObject());
  // Started after the destruction, so it holds only what the later reads log.
  LogCapture log;
  EXPECT_EQ(Quitting::Instance(), nullptr);
  EXPECT_FALSE(Quitting::HasInstance());
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[Singleton] Instance 'SingletonTest::Quitting' already destroyed on application quit. Won't "
                      "create again - returning null."),
            1);
  // The read after destruction must not have quietly made a replacement.
  EXPECT_TRUE(FindObjectsOfType<Quitting>().empty());
}

TEST_F(SceneSingleton, WithoutKeepAcrossScenesItIsFoundOnFirstReadAndNeverRegisters) {
  Local* local = nullptr;
  {
    BuildScope scope;  // editor settings are in place before creation
    local = GameObject::Create("local")->AddComponent<Local>();
    // Has to happen inside the scope; after creation the object would already have been handled as
    // one to keep.
    local->SetKeepAcrossScenes(false);
  }
  // Checked before Instance is read, because that first read is what finds and records the object.
  EXPECT_FALSE(Local::HasInstance());
  EXPECT_EQ(Local::Instance(), local);
  EXPECT_EQ(Local::registrations, 0);
  EXPECT_EQ(local->GetGameObject()->GetScene(), SceneManager::GetActiveScene());
}

TEST_F(SceneSingleton, ReadingInstanceWhileTwoExistLogsAnErrorAndGivesTheFirst) {
  LogCapture log;
  // Stays open to the end of the test, so the duplicate has had no chance to remove itself when
  // Instance is read.
  BuildScope scope;  // neither has run its creation step yet
  auto* a = GameObject::Create("a")->AddComponent<Crowded>();
  GameObject::Create("b")->AddComponent<Crowded>();
  // Even in this state the caller gets a usable object, the first one made, along with the error.
  EXPECT_EQ(Crowded::Instance(), a);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[Singleton] Something went really wrong - there should never be more than 1 singleton! "
                      "Reopening the scene might fix it."),
            1);
}

}  // namespace
