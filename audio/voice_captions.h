#pragma once
// VoiceCaptions: the words of every voice line, by clip name, read from the
// file the voice tool writes beside the clips (audio/voice_lines.json under
// the content folder), so on-screen text says what the voice says. A plain
// value; load it where captions are needed.
#include <map>
#include <string>

namespace FernHall::Audio {

class VoiceCaptions {
 public:
  static constexpr const char* kFile = "audio/voice_lines.json";

  // Reads `path` (default: the content folder's kFile). A missing or
  // malformed file logs one line and leaves the captions empty.
  static VoiceCaptions Load(const std::string& path = {});

  // The words of `clip` ("vo_news_Dusk"), or `fallback` when there are none.
  std::string Get(const std::string& clip, const std::string& fallback = {}) const;
  size_t Count() const { return m_lines.size(); }

 private:
  std::map<std::string, std::string> m_lines;
};

}  // namespace FernHall::Audio
