/*
 * Remembers the grown-ups' language as an integer, because the choice is kept with the store's
 * integer calls. A code is packed one letter to a byte and unpacked again at start-up, where it is
 * checked against the available catalogues before it is applied. Next both switches and stores,
 * while StartWith only stores, so it has to run before ApplyRemembered to count in the same
 * launch.
 */
#include "game/shell/language_choice.h"

#include <algorithm>
#include <vector>

#include "engine/core/language.h"
#include "engine/core/log_tag.h"
#include "engine/storage/preferences_store.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"LanguageChoice"};

namespace MFN {

// The first letter ends up in the highest byte: "cy" is 99 * 256 + 121 = 25465. Three letters at
// most keep the result well inside an int.
int LanguageChoice::EncodeCode(const std::string& code) {
  if (code.empty() || code.size() > 3) return 0;
  int value = 0;
  for (char c : code) {
    if (c < 'a' || c > 'z') return 0;
    value = value * 256 + c;
  }
  return value;
}

// The last letter comes out first, hence the insertion at the front: 25465 gives 'y' (121), then
// 'c' (99). Zero and negative values skip the loop and give "".
std::string LanguageChoice::DecodeCode(int value) {
  std::string code;
  for (; value > 0; value /= 256) {
    const char c = static_cast<char>(value % 256);
    if (c < 'a' || c > 'z') return "";
    code.insert(code.begin(), c);
  }
  return code.size() <= 3 ? code : "";
}

void LanguageChoice::ApplyRemembered() {
  if (!Engine::PreferencesStore::HasKey(KEY_LANGUAGE)) return;
  const int stored = Engine::PreferencesStore::GetInt(KEY_LANGUAGE, 0);
  const std::string code = DecodeCode(stored);
  MFN_WARN_FAIL_COND(stored != 0 && code.empty(), kLog,
                     "The stored language " + std::to_string(stored) + " is not a language code: the system's is used");
  const std::vector<std::string> available = Engine::Language::Available();
  MFN_WARN_FAIL_COND(!code.empty() && std::find(available.begin(), available.end(), code) == available.end(), kLog,
                     "The stored language '" + code + "' has no catalogue here: the system's is used");
  // A stored 0 passes both checks and arrives here as an empty code, the choice of the system's
  // language.
  Engine::Language::Set(code);
}

void LanguageChoice::StartWith(const std::string& setting) {
  // "pt_BR" is cut to "pt"; without an underscore find returns npos and the whole setting is kept.
  const std::string code = setting.substr(0, setting.find('_'));
  MFN_WARN_FAIL_COND(EncodeCode(code) == 0, kLog, "'" + setting + "' is not a language code: the language stays");
  Engine::PreferencesStore::SetInt(KEY_LANGUAGE, EncodeCode(code));
}

std::string LanguageChoice::Next() {
  const std::vector<std::string> available = Engine::Language::Available();
  auto at = std::find(available.begin(), available.end(), Engine::Language::Current());
  // A current language that is not in the list is treated like the last one and leads to the
  // first.
  const std::string next = at == available.end() || at + 1 == available.end() ? available.front() : *(at + 1);
  Engine::Language::Set(next);
  Engine::PreferencesStore::SetInt(KEY_LANGUAGE, EncodeCode(next));
  return next;
}

}  // namespace MFN
