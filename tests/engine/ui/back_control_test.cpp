#include "engine/ui/back_control.h"

#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

// A screen with a home button, and a popup over it with its own close button.
class BackControlTest : public Marrowfen::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    home = AddButton("Home", {0, 0, 80, 80}, homeClicks);
    popup = AddImage("Popup", {100, 100, 300, 200})->GetGameObject();
    close = AddButton("Close", {320, 220, 60, 60}, closeClicks, popup->GetTransform());
  }
  Button* AddButton(const std::string& name, Rect rect, int& clicks, Transform* parent = nullptr) {
    GameObject* go = AddImage(name, rect, parent)->GetGameObject();
    go->AddComponent<BackControl>();
    auto* button = go->AddComponent<Button>();
    button->onClick.Subscribe([&clicks] { ++clicks; });
    return button;
  }
  Button *home = nullptr, *close = nullptr;
  GameObject* popup = nullptr;
  int homeClicks = 0, closeClicks = 0;
};

TEST_F(BackControlTest, TheNewestReachableControlIsPressedLikeATap) {
  BackControl::AnswerBack();  // the popup came last: its close button answers
  EXPECT_EQ(closeClicks, 1);
  EXPECT_EQ(homeClicks, 0);
  popup->SetActive(false);
  BackControl::AnswerBack();
  EXPECT_EQ(homeClicks, 1);
  // Shown again, the popup is the newest once more.
  popup->SetActive(true);
  BackControl::AnswerBack();
  EXPECT_EQ(closeClicks, 2);
  EXPECT_EQ(homeClicks, 1);
}

TEST_F(BackControlTest, CoveredControlsArePassedOverAndButtonsKeepTheirRules) {
  close->SetInteractable(false);  // tapped, as a finger would, and it refuses
  EXPECT_NE(BackControl::AnswerBack(), nullptr);
  EXPECT_EQ(closeClicks, 0);
  EXPECT_EQ(homeClicks, 0);
  close->SetInteractable(true);
  // A loading screen over everything: no control can be reached, nothing happens.
  AddImage("Curtain", {0, 0, 800, 600});
  EXPECT_EQ(BackControl::AnswerBack(), nullptr);
  EXPECT_EQ(closeClicks + homeClicks, 0);
}

TEST_F(BackControlTest, RequestsAreAnsweredOncePerFrameInTheNextFrame) {
  popup->SetActive(false);
  BackControl::RequestBack();
  BackControl::RequestBack();  // a second press in the same frame does not press twice
  EXPECT_EQ(homeClicks, 0);
  Frames(1);
  EXPECT_EQ(homeClicks, 1);
  Frames(2);
  EXPECT_EQ(homeClicks, 1);
}

TEST_F(BackControlTest, AScreenWithoutAControlIgnoresTheRequest) {
  home->GetGameObject()->SetActive(false);
  popup->SetActive(false);
  EXPECT_EQ(BackControl::AnswerBack(), nullptr);
  BackControl::RequestBack();
  Frames(1);
  EXPECT_EQ(homeClicks + closeClicks, 0);
}

}  // namespace
