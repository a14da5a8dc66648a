#pragma once
// ParentGateOld::ParentGate: the code gate. Shows a random code written as
// words, one word per digit, and passes when the matching digits are typed.
// Each activation draws a new code; a wrong entry is shown in the wrong
// colour for a moment and cleared for another try at the same code.
// Placed in a scene; reports through Event_Success and Event_Close.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Engine {
class Text;
class Image;
class Button;
class GameObject;
}  // namespace Engine

namespace ParentGateOld {

class ParentGate : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> textCodeDisplay;
  int codeLen = 4;
  float correctDuration = 2;  // seconds the right colour shows before success
  float wrongDuration = 1;    // seconds the wrong colour shows before the entry clears
  // The word for each digit value; a code digit indexes this list.
  std::vector<std::string> codes;
  std::vector<Engine::Ref<Engine::Text>> textBoxes;
  std::vector<Engine::Ref<Engine::Image>> boxImages;
  Engine::Color colorNormal = Engine::Color::white();
  Engine::Color colorCorrect{0.35f, 0.80f, 0.35f, 1};
  Engine::Color colorWrong{0.90f, 0.30f, 0.30f, 1};
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::GameObject> modalBlock;

  Engine::Event<bool> Event_Success;
  Engine::Event<> Event_Close;

  Engine::GameObject* ModalBlock() const { return modalBlock.Get(); }

  void Show();
  void Hide(bool autoDestroy);
  void OnClickTextBox(int index);
  void OnClickNumber(int num);
  void OnCloseClick();
  void ChangeBoxColor(Engine::Color colour);
  void ResetBoxColor() { ChangeBoxColor(colorNormal); }

  // Run-time state, readable by the scene and tests.
  const std::vector<int>& CodeValues() const { return codeValues; }
  const std::vector<int>& UserCode() const { return userCode; }
  int Index() const { return index; }
  bool IsTestingCode() const { return isTestingCode; }

 protected:
  void OnEnable() override;

 private:
  void GenerateCode();
  void ResetUserInput();
  void CheckCode();
  void CodeIsSuccess();
  // The last box index the entry can reach.
  int LastIndex() const;

  std::vector<int> codeValues;
  std::vector<int> userCode;
  int index = 0;
  bool isTestingCode = false;
};

}  // namespace ParentGateOld
