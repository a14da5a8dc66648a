#pragma once
// The marrowfen program as the fault tests drive it: a child process with
// its output in a log file, waited for with a time limit (a hang is killed
// and fails the test) or killed on purpose; and the checks of what a run
// leaves in its data folder.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace Marrowfen::Testing {

class ProgramProcess {
 public:
  // Starts MARROWFEN_PROGRAM with `args`; stdout and stderr go to `log`.
  // `contentDir`, when set, replaces the content folder.
  ProgramProcess(const std::vector<std::string>& args, const std::string& log, const std::string& contentDir = "");
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // The exit code once it exits within `seconds`; 128 + N when signal N
  // ended it; none when it was still running (it is then killed).
  std::optional<int> Wait(double seconds);
  bool Running();
  void Signal(int signal);
  pid_t Pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
  std::optional<int> m_status;
};

// Headless arguments for the painting scene at 512 x 384 with a data folder and a script.
std::vector<std::string> PaintingRun(const std::string& dataDir, const std::string& script);

// Script steps (without the surrounding list) that wait for the painting
// page, pick the marker and draw one line across the character's body.
std::string PaintingSteps();

// Every file under `dir` whose name marks a temporary file of an atomic write.
std::vector<std::string> TemporaryFiles(const std::string& dir);
// Every PNG and JPG under `dir` that does not decode, with the reason.
std::vector<std::string> UndecodableImages(const std::string& dir);
// Every SQLite database under `dir` whose integrity check does not say "ok".
std::vector<std::string> DamagedDatabases(const std::string& dir);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace Marrowfen::Testing
