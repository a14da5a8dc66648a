#pragma once
// The engine log: levelled lines sent to every installed sink. Standard error
// is the default sink; tests install a LogCapture to assert exact lines.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  // Where a fail-soft check of a debug build logged it (see log_tag.h);
  // printed after the message, kept apart so tests read the message as is.
  std::string where;
};

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message, std::string_view where = {});
  // The entry as printed: "message", or "message (where)".
  static std::string Text(const LogEntry& entry);

  // Sinks receive every line; returns an id for RemoveSink. Thread-safe.
  using Sink = std::function<void(const LogEntry&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Standard error output on or off (on by default).
  static void SetStderrEnabled(bool enabled);
  // Also write every line to a file, emptied first (empty path turns it off).
  static bool SetFile(const std::string& path);
  static const char* LevelName(LogLevel level);
};

// Collects the lines logged while it lives; silences standard error unless asked not to.
class LogCapture {
 public:
  explicit LogCapture(bool keepStderr = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // How many lines equal `message` exactly (at any level, or at `level`).
  int Count(std::string_view message) const;
  int Count(LogLevel level, std::string_view message) const;
  // How many lines contain `fragment`.
  int CountContaining(std::string_view fragment) const;
  int CountLevel(LogLevel level) const;
  bool Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }
  void Clear();

 private:
  // Shared with the sink, which another thread may still be running while
  // this capture goes away.
  struct Store {
    std::mutex mutex;
    std::vector<LogEntry> entries;
  };
  std::shared_ptr<Store> m_store = std::make_shared<Store>();
  int m_sinkId = 0;
  bool m_restoreStderr = false;
};

}  // namespace Engine
