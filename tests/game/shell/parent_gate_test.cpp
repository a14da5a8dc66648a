// Both parent gates on a bare screen, through real taps on their keys.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/scenes/detail/menu_scene_parts.h"
#include "game/shell/parent_gate.h"
#include "game/shell/parent_gate_old.h"
#include "tests/game/shell/menu_fixture.h"

namespace Marrowfen::Testing {
namespace {

namespace Parts = MFN::Scenes::MenuParts;

class ParentGateTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    ui = Parts::BuildScreen(Engine::GameObject::Create("Gates"));
  }
  ParentGate* AgeGate() {
    ParentGate* gate = Parts::BuildAgeGate(ui, [this](bool passed) { results.push_back(passed); });
    Frames(1);  // laid out and drawn once before the first tap
    return gate;
  }
  void Type(const std::string& digits, const std::string& prefix = "Key") {
    for (char c : digits) Tap(prefix + c);
  }
  static std::string Box(const std::string& prefix, int i) {
    return Find(prefix + std::to_string(i))->GetComponentInChildren<Engine::Text>()->GetText();
  }

  MFN::Scenes::Kit::Ui ui{nullptr, nullptr};
  std::vector<bool> results;
};

TEST_F(ParentGateTest, AgeGateAcceptsAgesFromMinAgeTo129) {
  const struct {
    int age;
    bool passes;
  } cases[] = {{16, true}, {15, false}, {129, true}, {130, false}, {-3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    results.clear();
    ParentGate* gate = AgeGate();
    Engine::Ref<Engine::GameObject> own(gate->GetGameObject());
    Type(std::to_string(ParentGate::CurrentYear() - c.age));
    if (c.passes) {
      EXPECT_EQ(results, std::vector<bool>{true});
      Seconds(0.5f);
      EXPECT_FALSE(own.Get());  // the gate itself is gone (its blocker is the scene's to remove)
    } else {
      EXPECT_TRUE(results.empty());
      Seconds(0.6f);
      EXPECT_EQ(Box("Box", 0), "_");
      EXPECT_EQ(gate->Index(), 0);
    }
    Engine::DestroyImmediate(Find("AgeGate"));
  }
}

TEST_F(ParentGateTest, AgeGateOverwritesTheLastBoxAndChecksAgain) {
  ParentGate* gate = AgeGate();
  // Two years on either side of a boundary that differ only in the last digit.
  const int y = ParentGate::CurrentYear();
  const bool young = (y - 15) / 10 == (y - 16) / 10;
  const std::string fails = std::to_string(young ? y - 15 : y - 130);
  const std::string passes = std::to_string(young ? y - 16 : y - 129);
  Type("999");
  Tap("Box0");  // a box picks where the next digit goes
  EXPECT_EQ(gate->Index(), 0);
  Type(fails);
  EXPECT_EQ(gate->Index(), 3);
  EXPECT_TRUE(results.empty());
  Type(passes.substr(3));  // before the clear: box 3 takes the new digit and the year is judged again
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ParentGateTest, CodeGateDrawsIndependentDigitsShownAsWordsAndEachActivationANewCode) {
  Engine::Random::InitState(7);
  ParentGateOld::ParentGate* gate = Parts::BuildCodeGate(ui);
  bool repeated = false;
  std::string last;
  for (int i = 0; i < 12; ++i) {
    gate->Show();
    const auto& code = gate->CodeValues();
    ASSERT_EQ(code.size(), 4u);
    std::string words;
    for (int d : code) words += (words.empty() ? "" : ", ") + gate->codes[d];
    EXPECT_EQ(gate->textCodeDisplay->GetText(), words);
    for (size_t k = 1; k < code.size(); ++k) repeated |= code[k] == code[k - 1];
    EXPECT_NE(words, last);
    last = words;
    gate->Hide(false);
  }
  EXPECT_TRUE(repeated);
}

}  // namespace
}  // namespace Marrowfen::Testing
