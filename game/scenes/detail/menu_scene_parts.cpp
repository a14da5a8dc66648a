/*
 * Builds the shared pieces of the menu screens: the canvas with its art, pill buttons, spoken
 * titles and the two gates for grown-ups. Both gates follow one pattern: a dim layer that takes
 * touches, a panel, four digit boxes and a ten-key pad, with a gate component that receives the
 * taps. The builders make the elements and wire them up, while judging the typed digits is left to
 * the gate components. The tap handlers reach a gate through an Engine::Ref and do nothing once it
 * is gone.
 */
#include "game/scenes/detail/menu_scene_parts.h"

#include "audio/audio_manager.h"
#include "engine/core/component.h"
#include "engine/core/language.h"
#include "engine/ui/ui.h"
#include "game/scenes/detail/scene_art.h"
#include "game/shell/parent_gate.h"
#include "game/shell/parent_gate_old.h"

namespace MFN::Scenes::MenuParts {

namespace {

using Engine::Color;
using Engine::N_;
using Engine::Vector2;

constexpr Color kDim{0.10f, 0.08f, 0.20f, 0.6f};

// Says a voice line a moment after its screen starts (as the loading screen goes).
class SayOnStart : public Engine::Component {
 public:
  // Filled in by SpokenTitle right after the component is added; it has to be there before Start
  // runs.
  Engine::AssetKey m_vo;
  static constexpr float c_delay = 0.5f;  // seconds

 protected:
  void Start() override {
    // Without an audio manager the screen simply stays silent. The delay is passed along with the
    // line, so nothing is timed here.
    if (FernHall::Audio::AudioManager::HasInstance()) FernHall::Audio::AudioManager::Instance()->PlayVO(m_vo, c_delay);
  }
};
constexpr Color kKey{0.55f, 0.72f, 0.98f, 1};

// Ten keys in a 5 x 2 block centred on `centre`; each raises `onKey(digit)`.
void NumberPad(const Kit::Ui& ui, const std::string& prefix, Vector2 centre, const std::function<void(int)>& onKey) {
  for (int digit = 0; digit < 10; ++digit) {
    // Digits 1 and 6 both give column 0, and 5 gives column 4. Digit 0 gives 9 % 5 = 4, the last
    // column; its row is set by hand because (0 - 1) / 5 rounds to 0 and would put it on top of
    // the 5.
    const int col = (digit + 9) % 10 % 5, row = digit == 0 ? 1 : (digit - 1) / 5;  // 1-5 over 6-9,0
    // Column 2 is the middle one, so x runs from -192 to 192 around `centre`; the upper row lies
    // at centre.y and the lower one 92 below it.
    PillButton(ui,
               {.name = prefix + std::to_string(digit),
                .pos = centre + Vector2{(col - 2) * 96.0f, -row * 92.0f},
                .size = {84, 80}},
               std::to_string(digit), kKey, [onKey, digit] { onKey(digit); });
  }
}

// Four digit boxes in a row; returns each box's text and frame.
void DigitBoxes(const Kit::Ui& ui, const std::string& prefix, float y, const std::string& empty,
                std::vector<Engine::Ref<Engine::Text>>& texts, std::vector<Engine::Ref<Engine::Image>>* frames,
                const std::function<void(int)>& onClick) {
  // The boxes stand at x = -150, -50, 50 and 150, so the row is centred on its parent.
  for (int i = 0; i < 4; ++i) {
    Engine::Button* box =
        ui.AddButton({.name = prefix + std::to_string(i), .pos = {(i - 1.5f) * 100.0f, y}, .size = {90, 110}},
                     {.art = "Menus/box", .tint = kInk, .touch = true});
    // Frames are optional, but when wanted they grow in step with `texts`, so one index finds the
    // same box in both lists.
    if (frames) frames->push_back(box->GetGameObject()->GetComponent<Engine::Image>());
    texts.push_back(ui.In(box->GetTransform()).AddLabel({.name = "Label", .fill = true}, {empty, 64, kInk}));
    // The handler keeps its own copy of `onClick`, as the reference parameter may not outlive this
    // call.
    box->onClick.Subscribe([onClick, i] { onClick(i); });
  }
}

}  // namespace

Kit::Ui BuildScreen(Engine::GameObject* root) {
  // The art is a component of `root`, so it lives as long as that object does.
  auto* art = root->AddComponent<SceneArt>("[MenuScenes]");
  return Kit::Ui(art, Kit::SetUpScreen({.background = kSky}).ui);
}

// Label sizes follow the pill's height: a number key 80 high gets a label 48 narrower than the
// pill and a text size of 36.
Engine::Button* PillButton(const Kit::Ui& ui, const Kit::Element& element, const std::string& text, Color tint,
                           std::function<void()> onClick) {
  Engine::Button* button = ui.AddButton(element, {.art = "Menus/pill", .tint = tint, .touch = true});
  // The words keep clear of the pill's round ends, on one line (longer words shrink).
  ui.In(button->GetTransform())
      .AddLabel({.name = "Label", .size = {-element.size.y * 0.6f, 0}, .fill = true}, {text, element.size.y * 0.45f})
      ->SetWrap(false);
  // An empty function is left out, because calling one on a click would throw
  // std::bad_function_call.
  if (onClick) button->onClick.Subscribe(std::move(onClick));
  return button;
}

// The gate is on screen as soon as it is built, unlike the code gate, which starts inactive.
ParentGate* BuildAgeGate(const Kit::Ui& ui, std::function<void(bool)> onComplete) {
  // The dim layer blocks the menu behind the gate.
  Engine::RectTransform* root =
      ui.AddPicture({.name = "AgeGate", .fill = true}, {.tint = kDim, .touch = true})->GetRectTransform();
  Engine::Image* panelImage =
      ui.In(root).AddPicture({.name = "ParentGate", .size = {620, 600}}, {.art = "Menus/panel", .touch = true});
  const Kit::Ui panel = ui.In(panelImage->GetTransform());
  panel.AddLabel({.name = "Label", .pos = {0, 240}, .size = {560, 60}}, {N_("Grown-ups only"), 46, kInk});
  panel.AddLabel({.name = "Label", .pos = {0, 190}, .size = {560, 44}}, {N_("Type the year you were born"), 30, kInk});

  Engine::GameObject* panelObject = panelImage->GetGameObject();
  auto* gate = panelObject->AddComponent<ParentGate>();
  panelObject->AddComponent<Engine::ShakeEffect>();
  // The effect sits on the panel beside the gate, not on the dim layer behind it.
  gate->_shakeEffect = panelObject->GetComponent<Engine::ShakeEffect>();
  gate->_shakePower = 24;
  Engine::Ref<ParentGate> ref(gate);
  // The boxes are appended to the gate's own list from left to right, so the index a tap reports
  // is also the box's place in textBoxes. This gate takes no frames.
  DigitBoxes(panel, "Box", 90, ParentGate::kEmptyBox, gate->textBoxes, nullptr, [ref](int i) {
    if (auto* g = ref.Get()) g->OnClickTextBox(i);
  });
  NumberPad(panel, "Key", {0, -50}, [ref](int digit) {
    if (auto* g = ref.Get()) g->OnClickNumber(digit);
  });
  panel
      .AddButton({.name = "GateClose", .pos = {-56, -56}, .size = {84, 84}, .anchor = {1, 1}, .back = true},
                 {.art = "Menus/close", .touch = true})
      ->onClick.Subscribe([ref] {
        if (auto* g = ref.Get()) g->OnClickClose();
      });
  gate->Event_Complete.Subscribe(std::move(onComplete));
  return gate;
}

ParentGateOld::ParentGate* BuildCodeGate(const Kit::Ui& ui) {
  // The gate component goes on this same inactive object, so the blocker and the panel beneath it
  // appear together once it is activated.
  Engine::RectTransform* root = ui.Add({.name = "CodeGate", .fill = true, .active = false});
  // Added before the panel, so that it lies behind the panel and covers the rest of the screen.
  Engine::GameObject* block =
      ui.In(root).AddPicture({.name = "ModalBlock", .fill = true}, {.tint = kDim, .touch = true})->GetGameObject();
  const Kit::Ui panel =
      ui.In(ui.In(root)
                .AddPicture({.name = "CodePanel", .size = {620, 620}}, {.art = "Menus/panel", .touch = true})
                ->GetTransform());
  panel.AddLabel({.name = "Label", .pos = {-20, 250}, .size = {480, 50}},
                 {N_("Grown-ups: type these numbers"), 28, kInk});
  Engine::Text* display =
      panel.AddLabel({.name = "Label", .pos = {0, 195}, .size = {580, 56}}, {"", 38, Color{0.85f, 0.30f, 0.45f, 1}});

  // The fields are filled in while the root is still inactive. In the word list below, a word's
  // position is its digit, "seven" being entry 7, so the order must stay zero to nine.
  auto* gate = root->GetGameObject()->AddComponent<ParentGateOld::ParentGate>();
  gate->textCodeDisplay = display;
  // Messages: the gate shows them in the player's language.
  gate->codes = {N_("zero"), N_("one"), N_("two"),   N_("three"), N_("four"),
                 N_("five"), N_("six"), N_("seven"), N_("eight"), N_("nine")};
  gate->colorNormal = kInk;
  gate->modalBlock = block;
  Engine::Ref<ParentGateOld::ParentGate> ref(gate);
  // Here the frames are collected as well, and the boxes start blank instead of with a
  // placeholder.
  DigitBoxes(panel, "CodeBox", 90, "", gate->textBoxes, &gate->boxImages, [ref](int i) {
    if (auto* g = ref.Get()) g->OnClickTextBox(i);
  });
  NumberPad(panel, "CodeKey", {0, -60}, [ref](int digit) {
    if (auto* g = ref.Get()) g->OnClickNumber(digit);
  });
  // The gate keeps the close button itself, besides being called by it.
  gate->btnClose =
      panel.AddButton({.name = "CodeGateClose", .pos = {-56, -56}, .size = {84, 84}, .anchor = {1, 1}, .back = true},
                      {.art = "Menus/close", .touch = true});
  gate->btnClose->onClick.Subscribe([ref] {
    if (auto* g = ref.Get()) g->OnCloseClick();
  });
  return gate;
}

Engine::Text* SpokenTitle(const Kit::Ui& ui, const Kit::Element& element, const Kit::Words& words,
                          const std::string& voice) {
  Engine::Text* title = ui.AddLabel(element, words);
  // The voice hangs on the title's own object, so it is spoken when that object starts, not while
  // the screen is being built.
  title->GetGameObject()->AddComponent<SayOnStart>()->m_vo = Engine::AssetKey::FromAddress(voice);
  return title;
}

}  // namespace MFN::Scenes::MenuParts
