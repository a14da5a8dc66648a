#pragma once
// VoiceCaptions: the words of every voice line, by clip name, read from the
// file the voice tool writes beside the clips (audio/voice_lines.json under
// the content folder), so on-screen text says what the voice says: in the
// player's language, from that language's file (audio/<code>/voice_lines.json)
// where it has the line, else in English. A plain value; load it where
// captions are needed.
#include <map>
#include <string>

namespace FernHall::Audio {

class VoiceCaptions {
 public:
  static constexpr const char* kFile = "audio/voice_lines.json";

  // Reads `path`, or by default the content folder's kFile with the current
  // language's words over it. A missing or malformed file logs one line and
  // adds no captions.
  static VoiceCaptions Load(const std::string& path = {});
  // The file of a language's words: "audio/cy/voice_lines.json" under the content folder.
  static std::string LanguageFile(const std::string& language);

  // The words of `clip` ("vo_news_Dusk"), or `fallback` when there are none.
  std::string Get(const std::string& clip, const std::string& fallback = {}) const;
  size_t Count() const { return m_lines.size(); }

 private:
  // Adds the lines of `file` over those read so far; false (logged) when it cannot.
  bool Read(const std::string& file);
  std::map<std::string, std::string> m_lines;
};

}  // namespace FernHall::Audio
