#pragma once
// LogTag: a class's log prefix, written once per file instead of at every
// call, so prefixes cannot drift: `kLog.Warning("no camera")` with
// `constexpr LogTag kLog{"CameraDragController"}` logs
// "[CameraDragController] no camera".
//
// The FAIL macros are fail-soft checks: when the condition holds they log one
// line with the tag and return (a value the caller can still use), so a bad
// call never takes the game down. In debug builds the line goes on to say
// what held and where, for the developer who meets it:
//   [Replay] No record (check "!events" held in Load, painting/replay.cpp:24)
// (the part in brackets is the entry's `where`, see LogEntry). Release
// builds log the message alone.
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace Engine {

class LogTag {
 public:
  constexpr explicit LogTag(std::string_view name) : m_name(name) {}
  constexpr std::string_view Name() const { return m_name; }
  // "[Name] message"
  std::string Line(std::string_view message) const {
    std::string line;
    line.reserve(m_name.size() + message.size() + 3);
    line.append("[").append(m_name).append("] ").append(message);
    return line;
  }
  void Info(std::string_view message) const { Log::Info(Line(message)); }
  void Warning(std::string_view message, std::string_view where = {}) const {
    Log::Write(LogLevel::Warning, Line(message), where);
  }
  void Error(std::string_view message, std::string_view where = {}) const {
    Log::Write(LogLevel::Error, Line(message), where);
  }

 private:
  std::string_view m_name;
};

namespace detail {
// `check "condition" held in function, file:line`, the file from the checkout's root.
std::string FailWhere(const char* function, const char* file, int line, const char* condition);
}  // namespace detail

}  // namespace Engine

#ifdef NDEBUG
#define MFN_FAIL_WHERE(cond) std::string_view()
#else
#define MFN_FAIL_WHERE(cond) ::Engine::detail::FailWhere(__func__, __FILE__, __LINE__, #cond)
#endif

// Warn (or report an error) with `tag` and return when `cond` holds.
#define MFN_WARN_FAIL_COND(cond, tag, message)      \
  do {                                              \
    if (cond) {                                     \
      (tag).Warning(message, MFN_FAIL_WHERE(cond)); \
      return;                                       \
    }                                               \
  } while (0)
#define MFN_WARN_FAIL_COND_V(cond, value, tag, message) \
  do {                                                  \
    if (cond) {                                         \
      (tag).Warning(message, MFN_FAIL_WHERE(cond));     \
      return value;                                     \
    }                                                   \
  } while (0)
#define MFN_ERR_FAIL_COND(cond, tag, message)     \
  do {                                            \
    if (cond) {                                   \
      (tag).Error(message, MFN_FAIL_WHERE(cond)); \
      return;                                     \
    }                                             \
  } while (0)
#define MFN_ERR_FAIL_COND_V(cond, value, tag, message) \
  do {                                                 \
    if (cond) {                                        \
      (tag).Error(message, MFN_FAIL_WHERE(cond));      \
      return value;                                    \
    }                                                  \
  } while (0)
