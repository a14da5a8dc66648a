#pragma once
// KeyValueDatabase: one SQLite connection to a table of (key, value) in a file
// of the persistent data folder, for the storage facades. Opened on first use
// and again whenever the data folder changes; WAL journal, one transaction
// per write, prepared statements with bound parameters only. A damaged file
// is moved aside (renamed with a ".damaged-<time>" suffix) with a log line
// and a fresh database is started. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine::detail {

class KeyValueDatabase {
 public:
  using Value = std::variant<int64_t, std::string>;

  // `logPrefix` like "[SaveDataStore]"; `fileName` inside the data folder.
  KeyValueDatabase(std::string logPrefix, std::string fileName);
  ~KeyValueDatabase();
  KeyValueDatabase(const KeyValueDatabase&) = delete;
  KeyValueDatabase& operator=(const KeyValueDatabase&) = delete;

  // Replaces the value under `key`. False (logged) when it could not be written.
  bool Put(const std::string& key, const Value& value);
  // The value under `key`, or none when absent or unreadable (logged).
  std::optional<Value> Get(const std::string& key);
  // Removes `key` (absent is fine). False (logged) on failure.
  bool Remove(const std::string& key);
  bool RemoveAll();
  // Closes the connection; the next use opens it again.
  void Close();
  // The database file in the current data folder.
  std::string Path() const;

 private:
  enum Statement { kBegin, kCommit, kRollback, kPut, kGet, kRemove, kRemoveAll, kStatementCount };
  enum class Outcome { Done, Failed, Damaged };

  bool EnsureOpen();
  Outcome TryOpen(const std::string& path, std::string& why);
  void MoveAside(const std::string& path, const std::string& why);
  // Runs one statement (binding key and value when given) inside a transaction.
  Outcome Write(Statement which, const std::string* key, const Value* value, std::string& why);
  bool RunWrite(const char* op, Statement which, const std::string* key, const Value* value);
  std::string Error() const;

  std::string m_prefix;
  std::string m_fileName;
  std::string m_openPath;  // file of the open connection, "" when closed
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_statements[kStatementCount] = {};
};

}  // namespace Engine::detail
