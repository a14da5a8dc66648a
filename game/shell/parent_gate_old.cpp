/*
 * Draws a random code, shows it as words and compares the typed digits with it. Activation runs
 * OnEnable, which fills codeValues and sets each userCode entry to -1, the mark for not typed yet.
 * Each accepted key then writes one entry and calls CheckCode, which waits until no -1 is left.
 * While isTestingCode is set, keys are ignored: a wrong entry unlocks them after wrongDuration, a
 * right one keeps them locked until the next activation draws a new code.
 */
#include "game/shell/parent_gate_old.h"

#include "engine/core/game_object.h"
#include "engine/core/language.h"
#include "engine/core/log_tag.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"ParentGate"};

namespace ParentGateOld {

void ParentGate::OnEnable() {
  GenerateCode();
  index = 0;
}

void ParentGate::Show() { GetGameObject()->SetActive(true); }

void ParentGate::Hide(bool autoDestroy) {
  GetGameObject()->SetActive(false);
  if (autoDestroy) Engine::Destroy(GetGameObject());
}

int ParentGate::LastIndex() const {
  // Entry stops at box 3 like the age gate's, or earlier for a shorter code.
  const int last = std::min(codeLen, 4) - 1;
  // A codeLen of 3 gives 2 and 6 gives 3; 0 gives -1, raised to 0 so index never turns negative.
  return last < 0 ? 0 : last;
}

void ParentGate::GenerateCode() {
  if (codeLen < 1 || codes.empty()) {
    kLog.Warning("'" + GetGameObject()->Name() + "' needs codeLen >= 1 and digit words (codeLen " +
                 std::to_string(codeLen) + ", " + std::to_string(codes.size()) + " words)");
    // Left empty, codeValues makes CheckCode return before it compares digits, so no entry can
    // pass.
    codeValues.clear();
    ResetUserInput();
    return;
  }
  codeValues.assign(codeLen, 0);
  for (int& digit : codeValues) digit = Engine::Random::Range(0, static_cast<int>(codes.size()));
  ResetUserInput();
  std::string shown;
  for (size_t i = 0; i < codeValues.size(); ++i) shown += (i ? ", " : "") + Engine::Tr(codes[codeValues[i]]);
  if (Engine::Text* display = textCodeDisplay.Get()) display->SetText(shown);
}

void ParentGate::ResetUserInput() {
  userCode.assign(codeLen > 0 ? codeLen : 0, -1);
  for (auto& box : textBoxes)
    if (Engine::Text* t = box.Get()) t->SetText("");
  ResetBoxColor();
  isTestingCode = false;
}

void ParentGate::OnClickTextBox(int boxIndex) {
  MFN_WARN_FAIL_COND(boxIndex < 0 || boxIndex >= static_cast<int>(userCode.size()), kLog,
                     "Box index " + std::to_string(boxIndex) + " is outside the code");
  index = boxIndex;
}

void ParentGate::OnClickNumber(int num) {
  if (isTestingCode) return;
  MFN_WARN_FAIL_COND(num < 0 || num > 9, kLog, "Key " + std::to_string(num) + " is not a digit");
  if (index >= static_cast<int>(userCode.size())) return;  // no code drawn
  userCode[index] = num;
  if (index < static_cast<int>(textBoxes.size()))
    if (Engine::Text* t = textBoxes[index].Get()) t->SetText(std::to_string(num));
  if (index < LastIndex()) ++index;
  CheckCode();
}

void ParentGate::CheckCode() {
  for (int digit : userCode)
    if (digit == -1) return;
  if (userCode.empty() || codeValues.size() != userCode.size()) return;
  int matches = 0;
  for (size_t i = 0; i < userCode.size(); ++i)
    if (userCode[i] == codeValues[i]) ++matches;
  isTestingCode = true;
  if (matches == static_cast<int>(userCode.size())) {
    ChangeBoxColor(colorCorrect);
    Invoke("CodeIsSuccess", correctDuration, [this] { CodeIsSuccess(); });
    return;
  }
  // ResetUserInput does not touch index, so the entry point goes back to the first box here.
  index = 0;
  ChangeBoxColor(colorWrong);
  Invoke("ResetUserInput", wrongDuration, [this] { ResetUserInput(); });
}

void ParentGate::CodeIsSuccess() { Event_Success.Raise(true); }

void ParentGate::ChangeBoxColor(Engine::Color colour) {
  for (auto& image : boxImages)
    if (Engine::Image* i = image.Get()) i->SetColor(colour);
  for (auto& box : textBoxes)
    if (Engine::Text* t = box.Get()) t->SetColor(colour);
}

void ParentGate::OnCloseClick() {
  // Hiding comes first, so listeners find the gate already inactive; it is kept, and a later Show
  // draws a new code.
  Hide(false);
  Event_Close.Raise();
}

}  // namespace ParentGateOld
