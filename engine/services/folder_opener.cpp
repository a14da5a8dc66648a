#include "engine/services/folder_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"

extern char** environ;

// This file's log prefix.
static constexpr Engine::LogTag kLog{"FolderOpener"};

namespace Engine {

namespace {
constexpr const char* kDefaultOpener = "xdg-open";

std::string& Opener() {
  static std::string opener = kDefaultOpener;
  static bool resetInstalled = [] {
    App::AddResetHook("FolderOpener", [] { Opener() = kDefaultOpener; });
    return true;
  }();
  (void)resetInstalled;
  return opener;
}
}  // namespace

void FolderOpener::SetOpener(std::string program) { Opener() = std::move(program); }

bool FolderOpener::Open(const std::string& folder) {
  MFN_WARN_FAIL_COND_V(folder.empty() || folder.front() != '/', false, kLog,
                       "Not an absolute folder to open: '" + folder + "'");
  MFN_WARN_FAIL_COND_V(!Files::CreateDirectories(folder), false, kLog, "Cannot make the folder " + folder);
  if (Application::IsHeadless()) {
    kLog.Info("Headless: not opening " + folder + " with " + Opener());
    return true;
  }
#ifdef __EMSCRIPTEN__
  // A browser page has no file manager to start: the pictures are offered from My pictures.
  kLog.Info("In a browser: not opening " + folder);
  return false;
#else
  std::vector<std::string> args{Opener(), folder};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  MFN_WARN_FAIL_COND_V(error != 0, false, kLog,
                       "Cannot open " + folder + " with " + Opener() + ": " + std::strerror(error));
  kLog.Info("Opened " + folder + " with " + Opener());
  // Collected where the frame loop never waits; xdg-open itself returns once the file manager started.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace Engine
