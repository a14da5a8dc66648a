/*
 * Exercises buttons, toggles, canvas groups, window panels, shaking and text on the fixture's
 * canvas. Pointer input comes either as whole taps or as separate down and up calls to the event
 * system, and animated controls are advanced by stepping frames. Each test then reads the state of
 * the control, its graphic or its subscribers' counters.
 */
#include "engine/tween/tween.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {
class ControlsTest : public Marrowfen::Testing::UiTest {};
}  // namespace

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractable) {
  Image* image = AddImage("Button", {0, 0, 100, 100});
  auto* button = image->GetGameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(false);
  Tap({50, 50});
  // The count is still 1: the locked button swallowed the tap.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->CurrentTint(), button->disabledColor);

  button->SetInteractable(true);
  auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
  group->SetInteractable(false);  // a group above the button locks it too
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  group->SetInteractable(true);
  // Unlocking the group is enough, because it never changed the button's own interactable flag.
  Tap({50, 50});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, PressedButtonTintsItsGraphic) {
  Image* image = AddImage("Button", {0, 0, 100, 100});
  auto* button = image->GetGameObject()->AddComponent<Button>();
  // Down and up are sent separately so that the pressed state can be seen in between. No frame
  // passes, so the tint has to change within the call itself.
  events->PointerDown(0, {50, 50});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->Tint(), button->pressedColor);
  events->PointerUp(0, {50, 50});
  EXPECT_EQ(image->Tint(), button->normalColor);
}

TEST_F(ControlsTest, NestedCanvasGroupsMultiplyUnlessOneIgnoresItsParents) {
  Image* outer = AddImage("Outer", {0, 0, 100, 100});
  Image* inner = AddImage("Inner", {0, 0, 50, 50}, outer->GetTransform());
  outer->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* innerGroup = inner->GetGameObject()->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  inner->SetColor({1, 1, 1, 0.8f});
  // Both groups and the image's own alpha multiply: 0.5 x 0.5 x 0.8 = 0.2. Without the outer group
  // it is 0.5 x 0.8 = 0.4.
  EXPECT_FLOAT_EQ(inner->DrawColor().a, 0.2f);
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(inner->DrawColor().a, 0.4f);
  innerGroup->SetEnabled(false);  // a disabled group has no effect
  // The ignore flag is still set, but it lapses with the disabled group, so the outer 0.5 counts
  // again. This value leaves out the image's own alpha.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->GetGameObject()), 0.5f);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
  Image* box = AddImage("Toggle", {0, 0, 100, 100});
  auto* toggle = box->GetGameObject()->AddComponent<Toggle>();
  GameObject* mark = AddImage("Mark", {10, 10, 20, 20}, box->GetTransform())->GetGameObject();
  toggle->SetGraphic(mark);
  std::vector<bool> changes;
  toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  // The mark is hidden before any tap, so SetGraphic applies the current off state at once.
  EXPECT_FALSE(mark->ActiveSelf());
  Tap({50, 50});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(mark->ActiveSelf());
  Tap({50, 50});
  // Two taps have left the toggle off, so this is a real change, and it must not add a third
  // entry.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, WindowPanelAnimatesInAndOut) {
  Image* panel = AddImage("Panel", {0, 0, 200, 200});
  auto* window = panel->GetGameObject()->AddComponent<WindowPanel>();
  int on = 0, off = 0;
  window->OnTurnedOn.Subscribe([&] { ++on; });
  window->OnTurnedOff.Subscribe([&] { ++off; });
  // A fresh panel counts as on, so it can be turned off without a TurnOn first.
  window->TurnOff();
  EXPECT_EQ(window->GetState(), WindowPanel::State::TurningOff);
  Frames(30);  // 0.5 s: past the 0.25 s animation
  EXPECT_EQ(window->GetState(), WindowPanel::State::Off);
  EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
  EXPECT_EQ(off, 1);

  window->TurnOn();
  // The object is active from the start of the animation, while taps stay barred until it ends.
  EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(panel->GetGameObject()));  // no taps mid-animation
  // 5 frames are about 0.08 s, a third of the animation, so the fade must still be under way. The
  // next 25 take it well past the end.
  Frames(5);
  EXPECT_LT(panel->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
  Frames(25);
  EXPECT_EQ(window->GetState(), WindowPanel::State::On);
  EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
  EXPECT_EQ(panel->GetTransform()->LocalScale(), Vector3::one());
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(panel->GetGameObject()));
  EXPECT_EQ(on, 1);
}

TEST_F(ControlsTest, ShakeMovesAndThenRestoresThePosition) {
  Image* gate = AddImage("Gate", {100, 100, 50, 50});
  auto* shake = gate->GetGameObject()->AddComponent<ShakeEffect>();
  RectTransform* rt = gate->GetRectTransform();
  shake->Shake(20);
  float furthest = 0;
  // Keeps the largest offset over ten frames, as a single frame might happen to lie near the
  // resting place. The limit of 20 holds for each axis by itself, so a diagonal offset may be
  // longer.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    Vector2 d = rt->AnchoredPosition() - Vector2{100, 100};
    furthest = std::max(furthest, std::max(std::abs(d.x), std::abs(d.y)));
  }
  EXPECT_GT(furthest, 0.0f);
  EXPECT_LE(furthest, 20.0f);
  Frames(30);
  EXPECT_FALSE(shake->IsShaking());
  // Compared exactly: the shake must put the old position back, not merely stop close to it.
  EXPECT_EQ(rt->AnchoredPosition(), Vector2(100, 100));
}

TEST_F(ControlsTest, TextRasterizesAndWraps) {
  GameObject* go = GameObject::Create("Label", canvas->GetTransform());
  EnsureRectTransform(go)->SetSizeDelta({400, 100});
  auto* text = go->AddComponent<Text>();
  text->SetFontSize(32);
  text->SetText("Hello");
  Texture2D* one = text->MainTexture();
  ASSERT_NE(one, nullptr);
  int covered = 0;
  // Counts the clearly opaque pixels. A loose lower bound proves that glyphs were drawn without
  // tying the test to their exact shapes.
  for (auto& p : one->GetPixels32()) covered += p.a > 128;
  EXPECT_GT(covered, 100);
  // Copied out now, because the texture may be replaced once the text changes.
  int singleLine = one->Height();

  go->GetComponent<RectTransform>()->SetSizeDelta({120, 100});
  text->SetText("Hello there friend");
  // More than twice the height of one line rules out a wrap into only two.
  EXPECT_GT(text->MainTexture()->Height(), singleLine * 2);  // three lines at 120 units
  EXPECT_LE(text->MainTexture()->Width(), 124);
}

TEST_F(ControlsTest, MissingFontIsLoggedAndDrawsNothing) {
  // Has to be in place before the font is asked for, or the error would go by uncaught.
  LogCapture log;
  GameObject* go = GameObject::Create("Label", canvas->GetTransform());
  auto* text = go->AddComponent<Text>();
  text->SetFont("NoSuchFont");
  text->SetText("x");
  EXPECT_EQ(text->MainTexture(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, std::string("[Font] Cannot read font file ") + Fonts::Directory() +
                                           "/NoSuchFont.ttf"),
            1);
  // A name containing a path draws nothing either, but gets a message different from that of a
  // missing file.
  text->SetFont("../../etc/passwd");
  EXPECT_EQ(text->MainTexture(), nullptr);
  EXPECT_TRUE(log.Contains("[Fonts] Font name '../../etc/passwd' is not a file name inside"));
}
