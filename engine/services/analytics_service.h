#pragma once
// AnalyticsService: the desktop analytics back end. Initialisation and the
// consent check are asynchronous and complete on the main thread in a later
// frame; recorded events are appended as JSON lines to "analytics.jsonl" in
// the persistent data folder and handed to in-process listeners. Nothing
// leaves the machine. The file is kept to a size: one that is full becomes
// "analytics.jsonl.1" (replacing the one before) and a new file starts. Process-wide state; App::Reset forgets it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/event.h"

namespace Engine {

// A parameter value: text or a bool.
using AnalyticsValue = std::variant<std::string, bool>;
// Parameters in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string name;
  // None: the event was recorded without a parameter map (not the same as an empty one).
  std::optional<AnalyticsParameters> parameters;
};

// Why a consent check failed.
enum class ConsentCheckErrorReason { Unknown, NoInternetConnection, InvalidConsentFlow, ConsentCheckFailed };
const char* ConsentCheckErrorReasonName(ConsentCheckErrorReason reason);

// The answer of a consent check: the consent identifiers required, or the failure's reason.
struct ConsentCheckResult {
  bool ok = true;
  std::vector<std::string> consents;
  ConsentCheckErrorReason reason = ConsentCheckErrorReason::Unknown;
};

class AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // The events file's largest size (about ten thousand events).
  static constexpr size_t kDefaultRotateBytes = 1024 * 1024;

  // Initialises the services; `done` runs on the main thread in a later frame.
  static void InitializeAsync(std::function<void()> done);
  static bool IsInitialized();
  // Checks the consents the back end requires; the answer arrives like InitializeAsync's.
  static void CheckForRequiredConsents(std::function<void(const ConsentCheckResult&)> done);

  // Records one event at once (also before initialisation has finished: the
  // local file loses nothing by accepting it).
  static void RecordEvent(const std::string& name, std::optional<AnalyticsParameters> parameters = std::nullopt);

  // Raised with every recorded event (tests, diagnostics).
  static Event<const AnalyticsEvent&>& Recorded();

  // Settings, so every branch can be exercised: the consents the check
  // reports (none by default) and a failure it reports instead (none by default).
  static void SetRequiredConsents(std::vector<std::string> consents);
  static void SetConsentCheckFailure(std::optional<ConsentCheckErrorReason> reason);
  // The size at which the events file is rotated (kDefaultRotateBytes by default).
  static void SetRotateBytes(size_t bytes);

  // The events file: the persistent data folder + "/" + kFileName.
  static std::string EventsFilePath();
  // One event as the JSON line the file holds (without the newline).
  static std::string ToJsonLine(const AnalyticsEvent& event);

  // Forgets initialisation, settings and listeners.
  static void Reset();
};

}  // namespace Engine
