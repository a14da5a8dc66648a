/*
 * Turns pad presses into a year of birth and decides whether the age it gives passes. Each digit
 * goes into the box at _index, and CheckAge then reads the year back from the box texts, so the
 * boxes themselves hold the entry. A passing age or the close button sets _finished, raises
 * Event_Complete and destroys the object half a second later; a failing age shakes and clears the
 * boxes for another try.
 */
#include "game/shell/parent_gate.h"

#include <chrono>
#include <ctime>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/core/transform.h"
#include "engine/ui/shake_effect.h"
#include "engine/ui/text.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"ParentGate"};

namespace {

// A box's digit, or -1 when it holds anything but one integer (the "_" placeholder).
int BoxValue(const Engine::Text* box) {
  if (!box) return -1;
  const std::string& s = box->GetText();
  // Nine digits at most keep std::stoi within a 32-bit int, so it cannot throw here.
  if (s.empty() || s.size() > 9) return -1;
  for (char c : s)
    if (c < '0' || c > '9') return -1;
  return std::stoi(s);
}

}  // namespace

int ParentGate::CurrentYear() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

void ParentGate::OnClickTextBox(int index) {
  MFN_WARN_FAIL_COND(index < 0 || index >= kDigits, kLog, "Box index " + std::to_string(index) + " is outside 0 to 3");
  _index = index;
}

void ParentGate::OnClickNumber(int num) {
  if (_finished) return;
  MFN_WARN_FAIL_COND(num < 0 || num > 9, kLog, "Key " + std::to_string(num) + " is not a digit");
  if (_index < static_cast<int>(textBoxes.size()))
    if (Engine::Text* box = textBoxes[_index].Get()) box->SetText(std::to_string(num));
  // On the last box the index stays at 3, so a further key overwrites the units digit.
  if (_index < kDigits - 1) ++_index;
  CheckAge();
}

void ParentGate::CheckAge() {
  MFN_WARN_FAIL_COND(
      textBoxes.size() < kDigits, kLog,
      "'" + GetGameObject()->Name() + "' has " + std::to_string(textBoxes.size()) + " digit boxes; it needs 4");
  int year = 0;
  for (int i = 0; i < kDigits; ++i) {
    const int digit = BoxValue(textBoxes[i].Get());
    if (digit < 0) return;  // wait for more digits
    year = year * 10 + digit;
  }
  // Only the year counts, not the birthday: in 2025 with minAge 16, 2009 gives 16 and passes, 1896
  // gives 129 and passes, 1895 gives 130 and fails.
  const int age = CurrentYear() - year;
  if (age >= minAge && age <= kOldestAge) {
    _finished = true;
    Event_Complete.Raise(true);
    DestroyLater(GetGameObject());
    return;
  }
  StartCoroutine("WrongAnswer", WrongAnswer());
}

Engine::Routine ParentGate::WrongAnswer() {
  if (Engine::ShakeEffect* shake = _shakeEffect.Get()) shake->Shake(static_cast<float>(_shakePower));
  co_await Engine::WaitForSeconds{kWrongPause};
  for (int i = 0; i < kDigits && i < static_cast<int>(textBoxes.size()); ++i)
    if (Engine::Text* box = textBoxes[i].Get()) box->SetText(kEmptyBox);
  _index = 0;
}

void ParentGate::OnClickClose() {
  if (_finished) return;
  _finished = true;
  Event_Complete.Raise(false);
  // Destroying the parent takes the gate with it; a gate without a parent destroys itself.
  Engine::Transform* parent = GetTransform()->Parent();
  DestroyLater(parent ? parent->GetGameObject() : GetGameObject());
}

void ParentGate::DestroyLater(Engine::GameObject* target) {
  Engine::Ref<Engine::GameObject> ref(target);
  Invoke("Destroy", kDestroyDelay, [ref] {
    if (Engine::GameObject* go = ref.Get()) Engine::Destroy(go);
  });
}
