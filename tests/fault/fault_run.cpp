/*
 * Starts the program under test as a child process and inspects the files it leaves behind. A
 * ProgramProcess holds the pid and, once the child has been reaped, its exit status; Running does
 * the reaping, and Wait, Signal and the destructor rely on that stored status. The folder checks
 * return a list of offenders with their paths.
 */
#include "tests/fault/fault_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/files.h"
#include "engine/image/image.h"

extern char** environ;

namespace Marrowfen::Testing {

namespace fs = std::filesystem;

ProgramProcess::ProgramProcess(const std::vector<std::string>& args, const std::string& log,
                               const std::string& contentDir) {
  std::vector<std::string> argv = {MARROWFEN_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  if (!contentDir.empty()) argv.insert(argv.end(), {"--content", contentDir});
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in order: descriptor 1 has to be the log before 2 becomes a copy of it.
  // Sharing one open file keeps the two streams from overwriting each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (posix_spawn(&m_pid, cargv[0], &actions, nullptr, cargv.data(), environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
}

// A test that leaves early must not leave its child running; after the kill, Wait reaps it.
ProgramProcess::~ProgramProcess() {
  if (Running()) {
    Signal(SIGKILL);
    Wait(5);
  }
}

bool ProgramProcess::Running() {
  if (m_pid <= 0 || m_status) return false;
  int status = 0;
  if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
  // A status can be collected only once, so it is kept for later calls. A child ended by SIGKILL
  // gives 128 + 9 = 137.
  m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

std::optional<int> ProgramProcess::Wait(double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asking once more lets an exit right at the deadline still count. A program that could not be
  // started has no status, so the result is empty then too.
  if (!Running()) return m_status;
  Signal(SIGKILL);
  while (Running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return std::nullopt;
}

void ProgramProcess::Signal(int signal) {
  // Once the child is reaped, the system may give its pid to another process, so no signal is sent
  // after that.
  if (m_pid > 0 && !m_status) ::kill(m_pid, signal);
}

std::vector<std::string> PaintingRun(const std::string& dataDir, const std::string& script) {
  return {"--headless", "--scene", "s04_Painting", "--size", "512x384", "--data-dir", dataDir, "--script", script};
}

// At 512 x 384 the page shows at half size with its bottom left at screen
// (124, 86); the line at screen y 161 crosses the walrus's body.
std::string PaintingSteps() {
  // In page units the drag runs from x (160 - 124) * 2 = 72 to (330 - 124) * 2 = 412, at y (161 -
  // 86) * 2 = 150.
  return R"({"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
  {"wait": 1},
  {"tap": "Tool-Marker"},
  {"drag": {"from": [160, 161], "to": [330, 161], "seconds": 0.5}})";
}

std::vector<std::string> TemporaryFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().find(".tmp-") != std::string::npos) out.push_back(it->path().string());
  return out;
}

std::vector<std::string> UndecodableImages(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".png" && ext != ".jpg")) continue;
    std::string error;
    auto bytes = Engine::Files::ReadBytes(it->path().string(), &error);
    Engine::ImageData image;
    if (!bytes || !Engine::ImageDecoder::Decode(*bytes, image, error)) out.push_back(it->path().string() + ": " + error);
  }
  return out;
}

std::vector<std::string> DamagedDatabases(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".sqlite") continue;
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    // Without the create flag a missing file is not made anew, and write access lets SQLite roll
    // back a journal left by a killed run.
    if (sqlite3_open_v2(it->path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      verdict.clear();
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
        // A whole database yields the single row "ok"; otherwise the reported problems are joined
        // into the verdict.
        while (sqlite3_step(stmt) == SQLITE_ROW)
          verdict += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      } else {
        verdict = sqlite3_errmsg(db);
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    if (verdict != "ok") out.push_back(it->path().string() + ": " + verdict);
  }
  return out;
}

// A file that cannot be read gives the same result as an empty one.
std::string ReadFile(const std::string& path) { return Engine::Files::ReadText(path).value_or(""); }

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace Marrowfen::Testing
