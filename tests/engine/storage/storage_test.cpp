/*
 * Runs SaveDataStore, which keeps JSON values by key, and PreferencesStore, which keeps integers
 * by key, against real SQLite files in the test's data folder. Both are static and open their
 * database on first use, following the current persistent data path. The tests lean on that:
 * closing a store stands for a restart, and changing the path moves to another set of files. The
 * later tests put damaged files or an unusable folder in the way before that first use and check
 * the log, the defaults returned and what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/storage.h"
#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;
namespace fs = std::filesystem;

namespace StorageTest {
struct Rescue {
  int Character = 0;
  std::string ImageUrl;
  bool operator==(const Rescue&) const = default;
};
// Generates the to_json and from_json functions that let the store convert Rescue. They are found
// through the type's own namespace, so the macro has to stay in StorageTest beside the struct. A
// new field is not saved until it is listed here too.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Rescue, Character, ImageUrl)
}  // namespace StorageTest

namespace {

using StorageTest::Rescue;

class Stores : public EngineTest {
 protected:
  // The stores are static and would otherwise stay open on this test's files into the next test.
  // They are closed before the base class tears down.
  void TearDown() override {
    SaveDataStore::Close();
    PreferencesStore::Close();
    EngineTest::TearDown();
  }
  // The files the store moved aside in the data folder.
  std::vector<std::string> MovedAside(const std::string& fileName) const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(DataDir())) {
      std::string name = e.path().filename().string();
      // rfind with position 0 is a starts-with test. SQLite's -wal and -shm side files are left
      // out, so one damaged database counts as one result even if its side files were moved with
      // it.
      if (name.rfind(fileName + ".damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        out.push_back(e.path().string());
    }
    return out;
  }
};

TEST_F(Stores, SaveDataRoundTripsDefaultsAndDeletes) {
  EXPECT_EQ(SaveDataStore::DatabasePath(), DataDir() + "/savedata.sqlite");
  EXPECT_TRUE(SaveDataStore::Load<bool>("FIRST_PLAY", true));
  // Loading with a default must not store that default.
  EXPECT_FALSE(SaveDataStore::HasKey("FIRST_PLAY"));
  ASSERT_TRUE(SaveDataStore::Save("FIRST_PLAY", false));
  // The default is the opposite of the saved value, so a load that missed the entry would show.
  EXPECT_FALSE(SaveDataStore::Load<bool>("FIRST_PLAY", true));

  std::vector<Rescue> rescues{{2, "Store/c2.png"}, {5, ""}};
  ASSERT_TRUE(SaveDataStore::Save("Profiles", rescues));
  EXPECT_EQ(SaveDataStore::Load<std::vector<Rescue>>("Profiles", {}), rescues);
  EXPECT_EQ(SaveDataStore::LoadJson("Profiles"), R"([{"Character":2,"ImageUrl":"Store/c2.png"},{"Character":5,"ImageUrl":""}])");
  ASSERT_TRUE(SaveDataStore::Save("Profiles", std::vector<Rescue>{}));  // replaces
  // A stored empty list is a value, so it comes back instead of the non-empty default.
  EXPECT_TRUE(SaveDataStore::Load<std::vector<Rescue>>("Profiles", rescues).empty());

  EXPECT_TRUE(SaveDataStore::Delete("Profiles"));
  EXPECT_TRUE(SaveDataStore::Delete("Profiles"));  // already gone: fine
  EXPECT_EQ(SaveDataStore::Load<std::vector<Rescue>>("Profiles", rescues), rescues);
  EXPECT_TRUE(SaveDataStore::HasKey("FIRST_PLAY"));
  EXPECT_TRUE(SaveDataStore::DeleteAll());
  EXPECT_FALSE(SaveDataStore::HasKey("FIRST_PLAY"));
}

TEST_F(Stores, KeysAreDataNeverSql) {
  // Covers a quote that would end an SQL string, an empty key, non-ASCII text and the LIKE
  // wildcards.
  const std::vector<std::string> keys{"a'; DROP TABLE entries; --", "it's", "", "ключ", "%_*"};
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(SaveDataStore::Save(keys[i], static_cast<int>(i)));
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(SaveDataStore::Load<int>(keys[i], -1), static_cast<int>(i)) << keys[i];
  // Neither key was saved. "%" would match other entries if lookups used LIKE, and "it" is just
  // the start of "it's".
  EXPECT_EQ(SaveDataStore::Load<int>("%", -1), -1);
  EXPECT_EQ(SaveDataStore::Load<int>("it", -1), -1);
}

TEST_F(Stores, WrongTypesAndNonJsonAreReportedAndGiveTheDefault) {
  LogCapture log;
  ASSERT_TRUE(SaveDataStore::Save("name", std::string("Ada")));
  EXPECT_EQ(SaveDataStore::Load<int>("name", 7), 7);
  EXPECT_EQ(log.CountContaining("[SaveDataStore] Value under 'name' is not a int: "), 1);
  EXPECT_FALSE(SaveDataStore::SaveJson("name", "{not json"));
  EXPECT_EQ(log.Count(LogLevel::Error, "[SaveDataStore] Save 'name' refused: the value is not JSON text"), 1);
  // Neither the failed load as int nor the refused SaveJson touched the stored value.
  EXPECT_EQ(SaveDataStore::Load<std::string>("name", ""), "Ada");
}

TEST_F(Stores, ValuesSurviveARestartAndFollowTheDataFolder) {
  ASSERT_TRUE(SaveDataStore::Save("FIRST_PLAY", false));
  ASSERT_TRUE(PreferencesStore::SetInt("AudioMusicOn", 1));
  SaveDataStore::Close();
  PreferencesStore::Close();
  // There is no open call: the first access after Close opens the database again.
  EXPECT_FALSE(SaveDataStore::Load<bool>("FIRST_PLAY", true));
  EXPECT_EQ(PreferencesStore::GetInt("AudioMusicOn", 0), 1);

  std::string first = DataDir();
  std::string second = Marrowfen::Testing::MakeTempDir();
  Application::SetPersistentDataPath(second);
  // The first folder holds false, so getting the default true shows that the store now reads the
  // second folder, without a Close in between.
  EXPECT_TRUE(SaveDataStore::Load<bool>("FIRST_PLAY", true));
  EXPECT_FALSE(PreferencesStore::HasKey("AudioMusicOn"));
  ASSERT_TRUE(SaveDataStore::Save("FIRST_PLAY", true));
  EXPECT_TRUE(fs::exists(second + "/savedata.sqlite"));
  Application::SetPersistentDataPath(first);
  EXPECT_FALSE(SaveDataStore::Load<bool>("FIRST_PLAY", true));
  SaveDataStore::Close();
  fs::remove_all(second);
}

TEST_F(Stores, PreferencesHoldIntegersByKey) {
  EXPECT_EQ(PreferencesStore::DatabasePath(), DataDir() + "/preferences.sqlite");
  EXPECT_EQ(PreferencesStore::GetInt("AudioSfxOn"), 0);
  EXPECT_EQ(PreferencesStore::GetInt("AudioSfxOn", 5), 5);
  ASSERT_TRUE(PreferencesStore::SetInt("AudioSfxOn", -1));
  ASSERT_TRUE(PreferencesStore::SetInt("Big", 2147483647));
  EXPECT_EQ(PreferencesStore::GetInt("AudioSfxOn", 5), -1);
  // The largest 32-bit int has to come back unchanged.
  EXPECT_EQ(PreferencesStore::GetInt("Big"), 2147483647);
  EXPECT_TRUE(PreferencesStore::DeleteKey("AudioSfxOn"));
  EXPECT_FALSE(PreferencesStore::HasKey("AudioSfxOn"));
  EXPECT_TRUE(PreferencesStore::HasKey("Big"));
  // The two stores are separate files.
  EXPECT_FALSE(SaveDataStore::HasKey("Big"));
}

// Ways a database file can be found damaged before the store opens it.
struct DamageCase {
  const char* name;
  // Text and RandomBytes replace the whole file, so it is no database from its first byte.
  // BrokenTablePage leaves the header page intact, so the damage lies beyond what a look at the
  // header can show.
  enum { Text, RandomBytes, BrokenTablePage } kind;
};

class DamagedFile : public Stores, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideAndAFreshStoreStarts) {
  std::string path = SaveDataStore::DatabasePath();
  if (GetParam().kind == DamageCase::BrokenTablePage) {
    // 200 values of 50 characters come to 10,000 bytes, more than two 4096-byte pages, so there is
    // real table content to overwrite.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(SaveDataStore::Save("key" + std::to_string(i), std::string(50, 'v')));
    SaveDataStore::Close();
    // Opening with in and out together keeps the existing content; out alone would empty the file.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);  // page 2: the table's first page
    std::string junk(4096, '\xAB');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  } else {
    std::string bytes = "this is not a database, just some words";
    if (GetParam().kind == DamageCase::RandomBytes) {
      bytes.clear();
      // A fixed seed gives the same bytes on each run, so a failure can be repeated.
      Random::InitState(7);
      for (int i = 0; i < 8192; ++i) bytes += static_cast<char>(Random::NextUInt() & 0xff);
    }
    ASSERT_TRUE(Files::WriteAtomic(path, bytes));
  }
  // Taken before the store first opens the file, so the comparison below shows that the moved copy
  // was not altered.
  auto damaged = Files::ReadBytes(path);

  LogCapture log;
  // This load meets the damage, moves the file away and answers from the fresh store, hence the
  // default.
  EXPECT_TRUE(SaveDataStore::Load<bool>("FIRST_PLAY", true));
  ASSERT_EQ(log.CountContaining("[SaveDataStore] " + path + " is damaged ("), 1);
  auto moved = MovedAside("savedata.sqlite");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(log.CountContaining("moved it to " + moved[0] + " and started a fresh one"), 1);
  EXPECT_EQ(Files::ReadBytes(moved[0]), damaged);  // kept as it was, for a look later

  ASSERT_TRUE(SaveDataStore::Save("FIRST_PLAY", false));
  SaveDataStore::Close();
  EXPECT_FALSE(SaveDataStore::Load<bool>("FIRST_PLAY", true));
  // Still one error after saving, closing and reopening, so the fresh database was not itself
  // taken for damaged.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(DamageCase{"text", DamageCase::Text},
                                           DamageCase{"random_bytes", DamageCase::RandomBytes},
                                           DamageCase{"broken_table_page", DamageCase::BrokenTablePage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stores, AnUnusableFolderIsLoggedAndNothingCrashes) {
  // A regular file cannot contain other files, so opening a database below this path must fail.
  std::string notAFolder = DataDir() + "/plain-file";
  ASSERT_TRUE(Files::WriteAtomic(notAFolder, "x"));
  Application::SetPersistentDataPath(notAFolder);
  LogCapture log;
  EXPECT_FALSE(SaveDataStore::Save("k", 1));
  EXPECT_EQ(SaveDataStore::Load<int>("k", 3), 3);
  EXPECT_FALSE(PreferencesStore::SetInt("k", 1));
  EXPECT_EQ(PreferencesStore::GetInt("k", 4), 4);
  // At least one, since the save and the load may each try to open the database and log the
  // failure.
  EXPECT_GE(log.CountContaining("[SaveDataStore] Could not open " + notAFolder + "/savedata.sqlite: "), 1);
  EXPECT_GE(log.CountContaining("[PreferencesStore] Could not open " + notAFolder + "/preferences.sqlite: "), 1);
  EXPECT_EQ(Files::ReadText(notAFolder), "x");
}

}  // namespace
