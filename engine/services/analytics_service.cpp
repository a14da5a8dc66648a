/*
 * Records game events as JSON lines in a local file and answers initialisation and consent
 * requests from settings held in memory. RecordEvent writes immediately and then raises the event
 * to listeners, whether or not the write succeeded. The two asynchronous calls post their answers
 * through ServiceCalls instead of calling back directly. All of them share one AnalyticsState,
 * reached through State(), whose first use also registers the reset hook.
 */
#include "engine/services/analytics_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"
#include "engine/services/detail/main_thread_calls.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AnalyticsService"};

namespace Engine {

namespace {

struct AnalyticsState {
  bool initialized = false;
  std::vector<std::string> consents;
  // When set, the consent check fails with this reason and `consents` is not reported.
  std::optional<ConsentCheckErrorReason> failure;
  size_t rotateBytes = AnalyticsService::kDefaultRotateBytes;
  Event<const AnalyticsEvent&> recorded;
};

// The hook is registered inside a static initialiser, so it is added once however often State() is
// called. Reset clears the fields in place, so references to the state stay valid.
AnalyticsState& State() {
  static AnalyticsState state;
  static bool resetInstalled = [] {
    App::AddResetHook("AnalyticsService", [] { AnalyticsService::Reset(); });
    return true;
  }();
  (void)resetInstalled;
  return state;
}

// Appends one line with a single write, so concurrent runs or a crash can
// at worst leave a torn last line, never interleave two events. A file the
// line would take past `rotateBytes` is first renamed to "<path>.1"; two
// runs rotating at once lose nothing but the older generation.
bool AppendLine(const std::string& path, const std::string& line, size_t rotateBytes, std::string& error) {
  struct stat info {};
  // The 1 counts the newline. With a limit of 100 and a 60-byte file, a 39-byte line fits exactly
  // (100), while a 40-byte line makes 101 and rotates first. Only a regular file is renamed, and
  // if the rename fails the line is still appended to the existing file. A single line longer than
  // the limit is written whole.
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<size_t>(info.st_size) + line.size() + 1 > rotateBytes &&
      ::rename(path.c_str(), (path + ".1").c_str()) == 0)
    kLog.Info("Rotated " + path + " (" + std::to_string(info.st_size) + " bytes) to " + path + ".1");
  // O_CREAT starts the new file after a rotation; O_APPEND puts each write at the current end even
  // when another process is writing too.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::string text = line + "\n";
  ssize_t written = ::write(fd, text.data(), text.size());
  // The error text is taken before close, which may overwrite errno.
  if (written != static_cast<ssize_t>(text.size())) error = written < 0 ? std::strerror(errno) : "short write";
  ::close(fd);
  return error.empty();
}

}  // namespace

const char* ConsentCheckErrorReasonName(ConsentCheckErrorReason reason) {
  switch (reason) {
    case ConsentCheckErrorReason::Unknown: return "Unknown";
    case ConsentCheckErrorReason::NoInternetConnection: return "NoInternetConnection";
    case ConsentCheckErrorReason::InvalidConsentFlow: return "InvalidConsentFlow";
    case ConsentCheckErrorReason::ConsentCheckFailed: return "ConsentCheckFailed";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Unknown";
}

void AnalyticsService::InitializeAsync(std::function<void()> done) {
  // Called for its side effect: the reset hook is in place before anything is posted.
  State();
  detail::ServiceCalls::Post([done = std::move(done)] {
    // Set before the callback, so `done` already sees IsInitialized() return true.
    State().initialized = true;
    if (done) done();
  });
}

bool AnalyticsService::IsInitialized() { return State().initialized; }

void AnalyticsService::CheckForRequiredConsents(std::function<void(const ConsentCheckResult&)> done) {
  // The answer is fixed now and carried by value, so settings changed before the callback runs do
  // not alter it.
  ConsentCheckResult result;
  if (State().failure) {
    result.ok = false;
    result.reason = *State().failure;
  } else {
    result.consents = State().consents;
  }
  detail::ServiceCalls::Post([result, done = std::move(done)] {
    if (done) done(result);
  });
}

std::string AnalyticsService::ToJsonLine(const AnalyticsEvent& event) {
  // The ordered variant keeps keys in insertion order. Starting the parameters as an object makes
  // an empty list print as {}, while absent parameters leave the key out. A repeated key keeps its
  // first position but takes the last value.
  nlohmann::ordered_json line;
  line["name"] = event.name;
  line["frame"] = Time::FrameCount();
  line["time"] = Time::RealtimeSinceStartup();
  if (event.parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : *event.parameters)
      std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
    line["parameters"] = std::move(params);
  }
  // Without an indent argument dump() stays on one line, and newlines inside text are escaped, so
  // one event is one line of the file.
  return line.dump();
}

void AnalyticsService::RecordEvent(const std::string& name, std::optional<AnalyticsParameters> parameters) {
  AnalyticsEvent event{name, std::move(parameters)};
  const std::string folder = Application::PersistentDataPath();
  std::string error;
  // The folder is checked first; if that fails AppendLine is never called and `error` stays empty,
  // which is how the warning tells the two failures apart.
  if (!Files::CreateDirectories(folder) || !AppendLine(EventsFilePath(), ToJsonLine(event), State().rotateBytes, error))
    kLog.Warning("Could not write event '" + name + "' to " + EventsFilePath() + ": " +
                 (error.empty() ? "folder not available" : error));
  State().recorded.Raise(event);
}

Event<const AnalyticsEvent&>& AnalyticsService::Recorded() { return State().recorded; }

void AnalyticsService::SetRequiredConsents(std::vector<std::string> consents) { State().consents = std::move(consents); }

void AnalyticsService::SetRotateBytes(size_t bytes) { State().rotateBytes = bytes; }

void AnalyticsService::SetConsentCheckFailure(std::optional<ConsentCheckErrorReason> reason) {
  State().failure = reason;
}

std::string AnalyticsService::EventsFilePath() { return Application::PersistentDataPath() + "/" + kFileName; }

// Touches memory only: events already in the file remain.
void AnalyticsService::Reset() {
  AnalyticsState& s = State();
  s.initialized = false;
  s.consents.clear();
  s.failure.reset();
  s.rotateBytes = kDefaultRotateBytes;
  s.recorded.Clear();
}

}  // namespace Engine
