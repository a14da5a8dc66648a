#include "engine/app/program.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "engine/app/detail/program_keys.h"
#include "engine/app/detail/run_end.h"
#include "engine/app/script.h"
#include "engine/core/application.h"
#include "engine/core/content_folder.h"
#include "engine/core/files.h"
#include "engine/core/language.h"
#include "engine/core/log_tag.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/simd.h"
#include "engine/services/gallery_service.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Program"};

namespace Engine {

namespace {
// Sets the content folder: --content, else the first one found. On failure
// returns false with one line naming where it looked.
bool ChooseContent(const AppOptions& options, std::string& error) {
  if (!options.content.empty()) {
    if (!IsContentFolder(options.content)) {
      error = "no game content in " + options.content + " (it has no catalog.json)";
      return false;
    }
    Application::SetContentPath(options.content);
    return true;
  }
  ContentSearch search = DefaultContentSearch();
  if (auto found = FindContentFolder(search)) {
    Application::SetContentPath(*found);
    return true;
  }
  error = "cannot find the game content (a folder with catalog.json); looked in";
  const std::vector<std::string> places = ContentCandidates(search);
  for (size_t i = 0; i < places.size(); ++i) error += (i ? ", " : " ") + places[i];
  error += "; name it with --content DIR";
  return false;
}
}  // namespace

UserSettings Program::ChooseSettings(const AppOptions& options) {
  // A headless run is the same on every machine: it reads no settings file unless one is named.
  UserSettings chosen = options.headless ? UserSettings{} : LoadSettingsFiles(DefaultSettingsFiles());
  if (!options.settingsFile.empty()) chosen.Override(LoadSettingsFiles({options.settingsFile}));
  chosen.Override(options.settings);
  return chosen;
}

void Program::ApplySettings(const UserSettings& chosen, const ProgramSettings& settings) {
  UserSettings::SetActive(chosen);
  if (chosen.pictures) {
    GalleryService::SetPicturesPath(*chosen.pictures);
    kLog.Info("Pictures kept in " + *chosen.pictures);
  }
  if (settings.applySettings) settings.applySettings(chosen);
}

std::string Program::ChooseScene(const AppOptions& options, const ProgramSettings& settings) {
  if (!options.scene.empty()) return options.scene;
  if (!settings.defaultScene.empty()) return settings.defaultScene;
  const std::vector<std::string> scenes = SceneManager::RegisteredScenes();
  return scenes.empty() ? std::string() : scenes.front();
}

void Program::SeedRandom(uint32_t seed) {
  Random::InitState(seed);
  kLog.Info("Random seed " + std::to_string(seed));
}

uint32_t Program::ClockSeed() {
  // Nanoseconds of the wall clock mixed with the process id: two launches in
  // the same tick still differ.
  const uint64_t now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t x = now ^ (static_cast<uint64_t>(::getpid()) << 32);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return static_cast<uint32_t>(x);
}

int Program::Run(int argc, char** argv, const ProgramSettings& settings) {
  std::string program = argc > 0 ? argv[0] : "marrowfen";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::cerr << "marrowfen: " << error << "\nTry '" << program << " --help'.\n";
    return 2;
  }
  if (options->help) {
    std::cout << OptionsHelp(program);
    return 0;
  }
  if (options->version) {
    std::cout << VersionLine() << "\n";
    return 0;
  }
  // A malformed script stops the run before anything starts.
  if (!options->script.empty() && !LoadScript(options->script, error)) {
    std::cerr << "marrowfen: " << error << "\n";
    return 2;
  }
  std::string scene = ChooseScene(*options, settings);
  if (!SceneManager::HasScene(scene)) {
    std::cerr << "marrowfen: unknown scene '" << scene << "'\n";
    return 2;
  }
  if (!options->log.empty() && !Log::SetFile(options->log)) {
    std::cerr << "marrowfen: cannot write the log file " << options->log << "\n";
    return 2;
  }
  if (!ChooseContent(*options, error)) {
    std::cerr << "marrowfen: " << error << "\n";
    Log::SetFile("");
    return 2;
  }
  kLog.Info(VersionLine() + ", content from " + Application::ContentPath());
  if (Simd::Disabled()) kLog.Info("MARROWFEN_DISABLE_SIMD is set: the pixel loops run their portable rows");
  {
    const ContentSearch search = DefaultContentSearch();
    Language::Init(
        Language::FolderCandidates(Application::ContentPath(), search.executableDir, search.executableToData));
  }
  detail::SetScreenshotAlbum(settings.title);
  if (!options->dataDir.empty()) {
    if (!Files::CreateDirectories(options->dataDir)) {
      std::cerr << "marrowfen: cannot create the data folder " << options->dataDir << "\n";
      return 2;
    }
    Application::SetPersistentDataPath(options->dataDir);
  } else if (!Application::DefaultPersistentDataPath()) {
    // Anywhere else would be a folder relative to wherever the game was started.
    std::cerr << "marrowfen: no home folder for the data: $HOME is "
              << (std::getenv("HOME") ? std::string("'") + std::getenv("HOME") + "', not an absolute path"
                                      : std::string("not set"))
              << ", and the password database has none for this user; name a folder with --data-dir DIR\n";
    Log::SetFile("");
    return 2;
  }
  ApplySettings(ChooseSettings(*options), settings);
  // A picture that the pictures folder cannot take goes to ~/Pictures; a
  // headless run keeps to its data folder.
  GalleryService::SetHomeFallback(!options->headless);
  // Files an interrupted write left behind; the folder and the two levels below
  // it (Store, Icons, Pictures/<album> of a headless run) are the program's own.
  for (const std::string& path : Files::RemoveStaleTemporaries(Application::PersistentDataPath(), 2))
    kLog.Info("Removed the unfinished temporary file " + path);
  detail::InstallQuitSignals();
#ifdef __EMSCRIPTEN__
  return RunWeb(*options, scene, settings.title);
#else
  int code = options->headless ? RunHeadless(*options, scene) : RunWindowed(*options, scene, settings.title);
  Log::SetFile("");
  return code;
#endif
}

}  // namespace Engine
