#pragma once
// LogTag: a class's log prefix, written once per file instead of at every
// call, so prefixes cannot drift: `kLog.Warning("no camera")` with
// `constexpr LogTag kLog{"CameraDragController"}` logs
// "[CameraDragController] no camera".
//
// The FAIL macros are fail-soft checks: when the condition holds they log one
// line with the tag and return (a value the caller can still use), so a bad
// call never takes the game down.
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
  void Warning(std::string_view message) const { Log::Warning(Line(message)); }
  void Error(std::string_view message) const { Log::Error(Line(message)); }

 private:
  std::string_view m_name;
};

}  // namespace Engine

// Warn (or report an error) with `tag` and return when `cond` holds.
#define MFN_WARN_FAIL_COND(cond, tag, message) \
  do {                                         \
    if (cond) {                                \
      (tag).Warning(message);                  \
      return;                                  \
    }                                          \
  } while (0)
#define MFN_WARN_FAIL_COND_V(cond, value, tag, message) \
  do {                                                  \
    if (cond) {                                         \
      (tag).Warning(message);                           \
      return value;                                     \
    }                                                   \
  } while (0)
#define MFN_ERR_FAIL_COND(cond, tag, message) \
  do {                                        \
    if (cond) {                               \
      (tag).Error(message);                   \
      return;                                 \
    }                                         \
  } while (0)
#define MFN_ERR_FAIL_COND_V(cond, value, tag, message) \
  do {                                                 \
    if (cond) {                                        \
      (tag).Error(message);                            \
      return value;                                    \
    }                                                  \
  } while (0)
