/*
 * Load reads either one given file, or the English file and then the current language's; Read
 * merges each into one map, so the later file's words win, and Get looks them up.
 */
#include "audio/voice_captions.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/language.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"VoiceCaptions"};

namespace FernHall::Audio {

std::string VoiceCaptions::LanguageFile(const std::string& language) {
  return Engine::Application::ContentPath() + "/audio/" + language + "/voice_lines.json";
}

VoiceCaptions VoiceCaptions::Load(const std::string& path) {
  VoiceCaptions captions;
  if (!path.empty()) {
    captions.Read(path);
    return captions;
  }
  captions.Read(Engine::Application::ContentPath() + "/" + kFile);
  const std::string language = Engine::Language::Current();
  // Without the existence check, Read would log a warning for a language that has no file.
  if (language != Engine::Language::kEnglish && Engine::Files::Exists(LanguageFile(language)))
    captions.Read(LanguageFile(language));
  return captions;
}

bool VoiceCaptions::Read(const std::string& file) {
  std::optional<std::string> text = Engine::Files::ReadText(file);
  MFN_WARN_FAIL_COND_V(!text, false, kLog, "Cannot read " + file + ": no captions");
  // Filled apart from m_lines, so a bad entry halfway through the file leaves the captions read
  // earlier untouched.
  std::map<std::string, std::string> lines;
  try {
    const nlohmann::json doc = nlohmann::json::parse(*text);
    if (!doc.is_object()) throw std::runtime_error("not an object of clip names and words");
    for (const auto& [clip, words] : doc.items()) {
      if (!words.is_string()) throw std::runtime_error("the words of '" + clip + "' are not text");
      lines[clip] = words.get<std::string>();
    }
  } catch (const std::exception& e) {
    kLog.Warning(file + " is malformed (" + e.what() + "): no captions");
    return false;
  }
  // Clips missing from this file keep their earlier words, so a partial translation shows English
  // for the rest.
  for (auto& [clip, words] : lines) m_lines[clip] = std::move(words);
  return true;
}

std::string VoiceCaptions::Get(const std::string& clip, const std::string& fallback) const {
  auto it = m_lines.find(clip);
  // A clip stored with empty words returns those, not the fallback.
  return it == m_lines.end() ? fallback : it->second;
}

}  // namespace FernHall::Audio
