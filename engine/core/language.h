#pragma once
// Language: the words on screen in the player's language. Messages are the
// English texts themselves, translated through the gettext catalogue
// "marrowfen" (glibc's libintl): one compiled catalogue per language,
// <locale folder>/<code>/LC_MESSAGES/marrowfen.mo. English needs none; an
// untranslated message shows in English. The language is the system's
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) until one is chosen. Process-wide;
// set on the main thread, read from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Language {
 public:
  static constexpr const char* kDomain = "marrowfen";
  static constexpr const char* kEnglish = "en";

  // Where the catalogues may be, in order: beside the content folder
  // (<share>/locale for <share>/marrowfen, installed or in a build tree) and
  // beside the program's own data folder.
  static std::vector<std::string> FolderCandidates(const std::string& contentFolder, const std::string& executableDir,
                                                   const std::string& executableToData);
  // Binds the catalogue of the first folder holding any, lists its languages
  // and takes the system's language among them. Without catalogues every
  // message stays English (logged once).
  static void Init(const std::vector<std::string>& folders);
  static const std::string& Folder();

  // Codes with a catalogue, English first, then in code order ("en", "ca", "cy", ...).
  static std::vector<std::string> Available();
  // The language in use, one of Available().
  static std::string Current();
  // Chooses a language; "" follows the system again. A code without a
  // catalogue is logged and changes nothing. Labels showing words follow at once.
  static void Set(const std::string& code);
  // The language chosen with Set; "" while the system's is used.
  static std::string Chosen();
  // A language's name in itself ("Cymraeg"), from its own catalogue.
  static std::string NameOf(const std::string& code);
  // Counts changes of the language, so a label knows its words are stale.
  static uint32_t Revision();

  // The system's language among `available` by gettext's order: each entry of
  // LANGUAGE (a colon list), then the first set of LC_ALL, LC_MESSAGES, LANG;
  // "de_DE.UTF-8" matches "de_DE" or "de". English when nothing matches.
  static std::string FromEnvironment(const std::function<const char*(const char*)>& getenv,
                                     const std::vector<std::string>& available);
};

// The translation of an English message; "" stays "".
std::string Tr(const char* message);
inline std::string Tr(const std::string& message) { return Tr(message.c_str()); }
// The same with a context, for a word that could mean two things
// (TrIn("picture", "the cat")); the catalogue keys it as msgctxt.
std::string TrIn(const char* context, const char* message);
inline std::string TrIn(const char* context, const std::string& message) { return TrIn(context, message.c_str()); }
// Marks a message for the catalogue without translating it here: the code
// that shows it translates it.
constexpr const char* N_(const char* message) { return message; }
// The same for a message that is translated with a context (TrIn).
constexpr const char* NC_(const char* /*context*/, const char* message) { return message; }
// Fills the {name} placeholders of a translated sentence:
// Fill(Tr("Colour in {name}!"), {{"name", who}}).
std::string Fill(std::string text, std::initializer_list<std::pair<std::string_view, std::string>> values);

}  // namespace Engine
