/*
 * Turns each store call into a prepared SQLite statement on a lazily opened connection, and
 * replaces a damaged file along the way. Reads and writes first go through EnsureOpen, which
 * reopens when the data folder's path no longer matches the open one. SQLite result codes are
 * sorted into done, failed or damaged, and only damage leads to moving the file aside and one more
 * try. The statements belong to the connection, so they are prepared at the end of opening and
 * released before closing.
 */
#include "engine/storage/detail/key_value_database.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace Engine::detail {

namespace fs = std::filesystem;

namespace {

// Indexed by the Statement enum, so the order here must match it: kPut is 3 and picks the INSERT.
// TryOpen prepares the whole table.
const char* const kSql[] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "SELECT value FROM entries WHERE key = ?1",
    "DELETE FROM entries WHERE key = ?1",
    "DELETE FROM entries",
};

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff gives 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

}  // namespace

KeyValueDatabase::KeyValueDatabase(std::string logPrefix, std::string fileName)
    : m_prefix(std::move(logPrefix)), m_fileName(std::move(fileName)) {}

KeyValueDatabase::~KeyValueDatabase() { Close(); }

std::string KeyValueDatabase::Path() const { return Application::PersistentDataPath() + "/" + m_fileName; }

std::string KeyValueDatabase::Error() const { return m_db ? sqlite3_errmsg(m_db) : "no connection"; }

// Statements are finalized first because sqlite3_close refuses with SQLITE_BUSY while any remain.
// Repeated calls are harmless, since finalizing null does nothing.
void KeyValueDatabase::Close() {
  for (auto*& s : m_statements) {
    sqlite3_finalize(s);
    s = nullptr;
  }
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
  m_openPath.clear();
}

KeyValueDatabase::Outcome KeyValueDatabase::TryOpen(const std::string& path, std::string& why) {
  int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The message has to be read before Close, which clears m_db and would leave only "no
  // connection". SQLite usually hands back a handle even when opening fails, so that path closes
  // too.
  auto fail = [&](int code) {
    why = Error();
    Close();
    return IsDamage(code) ? Outcome::Damaged : Outcome::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, 2000);
  // WAL keeps the last committed value whole through a crash; FULL syncs each commit.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"}) {
    rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // quick_check yields a single row "ok" for a sound file, otherwise rows describing problems,
  // which the callback joins into one string. Returning 0 keeps the rows coming.
  std::string check;
  rc = sqlite3_exec(
      m_db, "PRAGMA quick_check",
      [](void* out, int, char** values, char**) {
        if (values[0]) *static_cast<std::string*>(out) += values[0];
        return 0;
      },
      &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    why = "integrity check: " + check;
    Close();
    return Outcome::Damaged;
  }
  // Preparing comes after CREATE TABLE, because SQLite resolves the entries table while compiling
  // a statement.
  for (int i = 0; i < kStatementCount; ++i) {
    rc = sqlite3_prepare_v3(m_db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &m_statements[i], nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  m_openPath = path;
  return Outcome::Done;
}

void KeyValueDatabase::MoveAside(const std::string& path, const std::string& why) {
  std::string target = path + ".damaged-" + Timestamp();
  std::error_code ec;
  // Two moves within the same second would share a name, so the later one gets "-2", then "-3",
  // until the name is free.
  for (int n = 2; fs::exists(target, ec); ++n) target = path + ".damaged-" + Timestamp() + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  // The journal files belong to the damaged file; a fresh database must not replay them.
  for (const char* side : {"-wal", "-shm"}) {
    // A separate error code keeps the result of the main rename intact for the log below.
    std::error_code ignored;
    if (fs::exists(path + side, ignored)) fs::rename(path + side, target + side, ignored);
  }
  if (ec)
    Log::Error(m_prefix + " " + path + " is damaged (" + why + ") and could not be moved aside: " + ec.message());
  else
    Log::Error(m_prefix + " " + path + " is damaged (" + why + "); moved it to " + target +
               " and started a fresh one");
}

bool KeyValueDatabase::EnsureOpen() {
  std::string path = Path();
  if (m_db && m_openPath == path) return true;
  Close();
  std::string why;
  Outcome outcome = TryOpen(path, why);
  if (outcome == Outcome::Damaged) {
    MoveAside(path, why);
    // A second damaged result is not moved aside again; it ends as a logged failure.
    outcome = TryOpen(path, why);
  }
  if (outcome != Outcome::Done) {
    Log::Error(m_prefix + " Could not open " + path + ": " + why);
    return false;
  }
  return true;
}

// The value column has no declared type, so SQLite keeps integers and text as bound, and Get can
// tell them apart by column type.
static void Bind(sqlite3_stmt* s, int index, const KeyValueDatabase::Value& value) {
  if (const auto* i = std::get_if<int64_t>(&value))
    sqlite3_bind_int64(s, index, *i);
  else {
    const auto& text = std::get<std::string>(value);
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
}

KeyValueDatabase::Outcome KeyValueDatabase::Write(Statement which, const std::string* key, const Value* value,
                                                  std::string& why) {
  // Parameters are bound only for the requested statement, as BEGIN, COMMIT and ROLLBACK have
  // none. Reset and cleared bindings leave it ready for reuse.
  auto step = [&](Statement id) {
    sqlite3_stmt* s = m_statements[id];
    if (id == which) {
      if (key) sqlite3_bind_text(s, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
      if (value) Bind(s, 2, *value);
    }
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
  };
  // Each step runs only if the one before it finished, so rc ends as the first failure. BEGIN
  // IMMEDIATE takes the write lock up front, waiting up to the 2000 ms busy timeout.
  int rc = step(kBegin);
  if (rc == SQLITE_DONE) rc = step(which);
  if (rc == SQLITE_DONE) rc = step(kCommit);
  if (rc == SQLITE_DONE) {
    Files::DataWritten();
    return Outcome::Done;
  }
  why = Error();
  // Autocommit is off only inside a transaction, so a failed BEGIN skips the rollback. The message
  // is saved first because the rollback would replace it.
  if (!sqlite3_get_autocommit(m_db)) step(kRollback);
  return IsDamage(rc) ? Outcome::Damaged : Outcome::Failed;
}

bool KeyValueDatabase::RunWrite(const char* op, Statement which, const std::string* key, const Value* value) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!EnsureOpen()) return false;
    std::string why;
    Outcome outcome = Write(which, key, value, why);
    if (outcome == Outcome::Done) return true;
    if (outcome == Outcome::Damaged && attempt == 0) {
      // Found damaged while in use: start a fresh file and write there.
      std::string path = m_openPath;
      // Close empties m_openPath, hence the copy taken before it. The next pass reopens through
      // EnsureOpen and repeats the write in the new file.
      Close();
      MoveAside(path, why);
      continue;
    }
    Log::Error(m_prefix + " " + op + (key ? " '" + *key + "'" : std::string()) + " failed: " + why);
    return false;
  }
  return false;
}

bool KeyValueDatabase::Put(const std::string& key, const Value& value) { return RunWrite("Save", kPut, &key, &value); }
bool KeyValueDatabase::Remove(const std::string& key) { return RunWrite("Delete", kRemove, &key, nullptr); }
bool KeyValueDatabase::RemoveAll() { return RunWrite("DeleteAll", kRemoveAll, nullptr, nullptr); }

std::optional<KeyValueDatabase::Value> KeyValueDatabase::Get(const std::string& key) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!EnsureOpen()) return std::nullopt;
    sqlite3_stmt* s = m_statements[kGet];
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    std::optional<Value> out;
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_type(s, 0) == SQLITE_INTEGER) {
        out = static_cast<int64_t>(sqlite3_column_int64(s, 0));
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The text pointer is valid only until the statement is reset, so it is copied here, with
        // the byte count preserving embedded zeros.
        out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      }
    }
    // SQLITE_DONE means no such key: it leaves both the error text and the result empty, so an
    // absent key returns none without a log line.
    std::string why = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? std::string() : Error();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (why.empty()) return out;
    if (IsDamage(rc) && attempt == 0) {
      std::string path = m_openPath;
      Close();
      MoveAside(path, why);
      // The retry reads the fresh database, so the key normally comes back as absent.
      continue;
    }
    Log::Error(m_prefix + " Load '" + key + "' failed: " + why);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace Engine::detail
