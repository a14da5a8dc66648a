/*
 * Parses a JSON object of clip names and words into a map, then answers lookups from that map
 * without reading the file again.
 */
#include "audio/voice_captions.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"VoiceCaptions"};

namespace FernHall::Audio {

VoiceCaptions VoiceCaptions::Load(const std::string& path) {
  const std::string file = path.empty() ? Engine::Application::ContentPath() + "/" + kFile : path;
  VoiceCaptions captions;
  std::optional<std::string> text = Engine::Files::ReadText(file);
  MFN_WARN_FAIL_COND_V(!text, captions, kLog, "Cannot read " + file + ": no captions");
  try {
    const nlohmann::json lines = nlohmann::json::parse(*text);
    // Both shape checks throw so that they share the parser's error path below.
    if (!lines.is_object()) throw std::runtime_error("not an object of clip names and words");
    for (const auto& [clip, words] : lines.items()) {
      if (!words.is_string()) throw std::runtime_error("the words of '" + clip + "' are not text");
      captions.m_lines[clip] = words.get<std::string>();
    }
  } catch (const std::exception& e) {
    kLog.Warning(file + " is malformed (" + e.what() + "): no captions");
    // Drops the lines stored before the bad one too: if the third of five is a number, the first
    // two go.
    captions.m_lines.clear();
  }
  return captions;
}

std::string VoiceCaptions::Get(const std::string& clip, const std::string& fallback) const {
  auto it = m_lines.find(clip);
  // A clip stored with empty words returns those, not the fallback.
  return it == m_lines.end() ? fallback : it->second;
}

}  // namespace FernHall::Audio
