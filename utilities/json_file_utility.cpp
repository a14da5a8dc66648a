/*
 * Moves JSON text between callers and two places, the built-in resources (read only) and files in
 * the persistent data folder, without ever parsing it. Both file operations first resolve the
 * given name through one shared check and stop when it yields no path. Failures are logged and
 * come back as an empty optional or false.
 */
#include "utilities/json_file_utility.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogJsonFileReader{"JsonFileReader"};
static constexpr Engine::LogTag kLogJsonFileUtility{"JsonFileUtility"};

namespace Fernhall {

using Engine::Log;

std::optional<std::string> JsonFileUtility::LoadJsonFromResources(const std::string& resourcePath) {
  // Edited as a copy, so the error below can show both the requested and the final path. "a.json"
  // becomes "a", while ".js.jsonon" ends as ".json" because the search resumes at the cut.
  std::string finalPath = resourcePath;
  // One left-to-right pass, so pieces that meet after a removal stay.
  for (size_t at = 0; (at = finalPath.find(".json", at)) != std::string::npos;) finalPath.erase(at, 5);
  std::optional<std::string> text = Engine::Resources::LoadText(finalPath);
  if (!text || text->empty())
    kLogJsonFileReader.Error("Failed to load file correctly. resourcePath=" + resourcePath +
                             ", final path=" + finalPath);
  // An empty resource is logged but still returned as an empty string; only a missing one gives
  // none.
  return text;
}

// The full path of `name` inside the data folder, or none (logged) when it would leave it.
static std::optional<std::string> InsideDataFolder(const std::string& name, const char* op) {
  auto full = Engine::Files::JoinInside(Engine::Application::PersistentDataPath(), name);
  if (!full) kLogJsonFileUtility.Error(std::string(op) + ": path leaves the data folder: " + name);
  return full;
}

std::optional<std::string> JsonFileUtility::LoadJsonFromExternalFile(const std::string& path) {
  auto fullPath = InsideDataFolder(path, "LoadJsonFromExternalFile");
  if (!fullPath) return std::nullopt;
  std::error_code ec;
  // The error_code form returns false instead of throwing when the status query fails, so that
  // case and a directory are both reported as a missing file.
  MFN_ERR_FAIL_COND_V(!std::filesystem::is_regular_file(*fullPath, ec), std::nullopt, kLogJsonFileUtility,
                      "LoadJsonFromExternalFile: File does not exist. Path=" + *fullPath);
  std::optional<std::string> text = Engine::Files::ReadText(*fullPath);
  MFN_ERR_FAIL_COND_V(!text, std::nullopt, kLogJsonFileUtility,
                      "LoadJsonFromExternalFile: Could not read the file. Path=" + *fullPath);
  // Read as lines joined without their breaks ("\n", "\r\n" or "\r").
  std::erase_if(*text, [](char c) { return c == '\n' || c == '\r'; });
  // A file holding nothing but line breaks is empty by this point. It is logged as an error, yet
  // the caller receives an empty string, not none.
  if (text->empty()) kLogJsonFileReader.Error("LoadJsonFromExternalFile: Response does not contain any text");
  kLogJsonFileUtility.Info("LoadJsonFromExternalFile: Loaded.");
  return text;
}

bool JsonFileUtility::SaveJsonToExternalFile(std::string_view jsonContent, const std::string& pathInFiletype) {
  // Tested before the path is touched, so empty text can't replace an existing file.
  MFN_ERR_FAIL_COND_V(jsonContent.empty(), false, kLogJsonFileUtility, "SaveJsonToExternalFile: json file is empty.");
  auto fullPath = InsideDataFolder(pathInFiletype, "SaveJsonToExternalFile");
  if (!fullPath) return false;
  std::string error;
  MFN_ERR_FAIL_COND_V(!Engine::Files::WriteAtomic(*fullPath, jsonContent, &error), false, kLogJsonFileUtility,
                      "SaveJsonToExternalFile: Could not write " + *fullPath + ": " + error);
  kLogJsonFileUtility.Info("SaveJsonToExternalFile: Saved.");
  return true;
}

}  // namespace Fernhall
