#include "utilities/json_file_utility.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace Fernhall {

using Engine::Log;

std::optional<std::string> JsonFileUtility::LoadJsonFromResources(const std::string& resourcePath) {
  std::string finalPath = resourcePath;
  // One left-to-right pass, so pieces that meet after a removal stay.
  for (size_t at = 0; (at = finalPath.find(".json", at)) != std::string::npos;) finalPath.erase(at, 5);
  std::optional<std::string> text = Engine::Resources::LoadText(finalPath);
  if (!text || text->empty())
    Log::Error("[JsonFileReader] Failed to load file correctly. resourcePath=" + resourcePath +
               ", final path=" + finalPath);
  return text;
}

// The full path of `name` inside the data folder, or none (logged) when it would leave it.
static std::optional<std::string> InsideDataFolder(const std::string& name, const char* op) {
  auto full = Engine::Files::JoinInside(Engine::Application::PersistentDataPath(), name);
  if (!full) Log::Error(std::string("[JsonFileUtility] ") + op + ": path leaves the data folder: " + name);
  return full;
}

std::optional<std::string> JsonFileUtility::LoadJsonFromExternalFile(const std::string& path) {
  auto fullPath = InsideDataFolder(path, "LoadJsonFromExternalFile");
  if (!fullPath) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*fullPath, ec)) {
    Log::Error("[JsonFileUtility] LoadJsonFromExternalFile: File does not exist. Path=" + *fullPath);
    return std::nullopt;
  }
  std::optional<std::string> text = Engine::Files::ReadText(*fullPath);
  if (!text) {
    Log::Error("[JsonFileUtility] LoadJsonFromExternalFile: Could not read the file. Path=" + *fullPath);
    return std::nullopt;
  }
  // Read as lines joined without their breaks ("\n", "\r\n" or "\r").
  std::erase_if(*text, [](char c) { return c == '\n' || c == '\r'; });
  if (text->empty()) Log::Error("[JsonFileReader] LoadJsonFromExternalFile: Response does not contain any text");
  Log::Info("[JsonFileUtility] LoadJsonFromExternalFile: Loaded.");
  return text;
}

bool JsonFileUtility::SaveJsonToExternalFile(std::string_view jsonContent, const std::string& pathInFiletype) {
  if (jsonContent.empty()) {
    Log::Error("[JsonFileUtility] SaveJsonToExternalFile: json file is empty.");
    return false;
  }
  auto fullPath = InsideDataFolder(pathInFiletype, "SaveJsonToExternalFile");
  if (!fullPath) return false;
  std::string error;
  if (!Engine::Files::WriteAtomic(*fullPath, jsonContent, &error)) {
    Log::Error("[JsonFileUtility] SaveJsonToExternalFile: Could not write " + *fullPath + ": " + error);
    return false;
  }
  Log::Info("[JsonFileUtility] SaveJsonToExternalFile: Saved.");
  return true;
}

}  // namespace Fernhall
