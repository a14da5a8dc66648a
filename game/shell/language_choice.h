#pragma once
// LanguageChoice: the grown-ups' choice of the game's language, kept in the
// preferences store like the sound switches, so it holds across restarts.
// Without a choice the game speaks the system's language.
#include <string>

namespace MFN {

class LanguageChoice {
 public:
  // Preferences key; the value is the language's code packed in an integer
  // (EncodeCode); absent or 0: the system's language.
  static constexpr const char* KEY_LANGUAGE = "Language";

  // Applies the remembered choice (start-up). A stored language without a
  // catalogue on this machine is logged and the system's is used.
  static void ApplyRemembered();
  // Moves to the next language with a catalogue (after the last, the first),
  // remembers it and returns its code.
  static std::string Next();
  // A language a setting asks for ("de", "pt_BR": its language, "pt"),
  // remembered before the first scene as if the grown-ups had chosen it.
  static void StartWith(const std::string& setting);

  // Up to three lowercase ASCII letters ("cy") as an integer, and back; 0 / "" for anything else.
  static int EncodeCode(const std::string& code);
  static std::string DecodeCode(int value);
};

}  // namespace MFN
