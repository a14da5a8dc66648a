#include "game/scenes/detail/menu_scene_parts.h"

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui.h"
#include "game/shell/parent_gate.h"
#include "game/shell/parent_gate_old.h"

namespace MFN::Scenes::MenuParts {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;

constexpr Color kDim{0.10f, 0.08f, 0.20f, 0.6f};
constexpr Color kKey{0.55f, 0.72f, 0.98f, 1};
constexpr Color kPaper{1.0f, 0.99f, 0.94f, 1};

// Ten keys in a 5 x 2 block centred on `centre`; each raises `onKey(digit)`.
void NumberPad(const Ui& ui, Transform* parent, const std::string& prefix, Vector2 centre,
               const std::function<void(int)>& onKey) {
  for (int digit = 0; digit < 10; ++digit) {
    const int col = (digit + 9) % 10 % 5, row = digit == 0 ? 1 : (digit - 1) / 5;  // 1-5 over 6-9,0
    ui.PillButton(prefix + std::to_string(digit), parent, centre + Vector2{(col - 2) * 96.0f, -row * 92.0f},
                  {84, 80}, std::to_string(digit), kKey, [onKey, digit] { onKey(digit); });
  }
}

// Four digit boxes in a row; returns each box's text and frame.
void DigitBoxes(const Ui& ui, Transform* parent, const std::string& prefix, float y, const std::string& empty,
                std::vector<Engine::Ref<Engine::Text>>& texts, std::vector<Engine::Ref<Engine::Image>>* frames,
                const std::function<void(int)>& onClick) {
  for (int i = 0; i < 4; ++i) {
    Engine::RectTransform* rt = ui.Element(prefix + std::to_string(i), parent, {(i - 1.5f) * 100.0f, y}, {90, 110});
    Engine::Image* frame = ui.Picture(rt, "menus/box.png", kInk, true);
    if (frames) frames->push_back(frame);
    texts.push_back(ui.Label(rt->GetTransform(), empty, 64, kInk));
    rt->GetGameObject()->AddComponent<Engine::Button>()->onClick.Subscribe([onClick, i] { onClick(i); });
  }
}

}  // namespace

Engine::RectTransform* Ui::Element(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                                   Vector2 anchor) const {
  Engine::RectTransform* rt = Engine::EnsureRectTransform(GameObject::Create(name, parent));
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

Engine::RectTransform* Ui::FullScreen(const std::string& name, Transform* parent) const {
  Engine::RectTransform* rt = Element(name, parent, {0, 0}, {0, 0}, {0, 0});
  rt->SetAnchorMax({1, 1});
  return rt;
}

Engine::Image* Ui::Picture(Engine::RectTransform* rt, const std::string& file, Color tint, bool raycast) const {
  auto* image = rt->GetGameObject()->AddComponent<Engine::Image>();
  if (!file.empty()) image->SetSprite(art->Get(file));
  image->SetColor(tint);
  image->SetRaycastTarget(raycast);
  return image;
}

Engine::Text* Ui::Label(Transform* parent, const std::string& text, float size, Color colour, Vector2 pos,
                        Vector2 box) const {
  Engine::RectTransform* rt = Element("Label", parent, pos, box);
  if (box.x == 0) {  // fill the parent
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
  }
  auto* label = rt->GetGameObject()->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(colour);
  label->SetAlignment(Engine::TextAlignment::Center);
  label->SetVerticalAlignment(Engine::Text::VerticalAlignment::Middle);
  label->SetRaycastTarget(false);
  return label;
}

Engine::Button* Ui::PillButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                               const std::string& text, Color tint, std::function<void()> onClick) const {
  Engine::RectTransform* rt = Element(name, parent, pos, size);
  Picture(rt, "menus/pill.png", tint, true);
  Label(rt->GetTransform(), text, size.y * 0.45f, Color::white());
  auto* button = rt->GetGameObject()->AddComponent<Engine::Button>();
  if (onClick) button->onClick.Subscribe(std::move(onClick));
  return button;
}

Transform* BuildScreen() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Engine::Camera>();
  camera->SetOrthographicSize(5);
  camera->SetBackgroundColor(kSky);

  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
  scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1024, 768};
  scaler->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<Engine::GraphicRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  return canvasObject->GetTransform();
}

ParentGate* BuildAgeGate(const Ui& ui, Transform* parent, std::function<void(bool)> onComplete) {
  Engine::RectTransform* root = ui.FullScreen("AgeGate", parent);
  ui.Picture(root, "", kDim, true);  // blocks the menu behind the gate
  Engine::RectTransform* panel = ui.Element("ParentGate", root->GetTransform(), {0, 0}, {620, 600});
  ui.Picture(panel, "menus/panel.png", Color::white(), true);
  Transform* p = panel->GetTransform();
  ui.Label(p, "Grown-ups only", 46, kInk, {0, 240}, {560, 60});
  ui.Label(p, "Type the year you were born", 30, kInk, {0, 190}, {560, 44});

  auto* gate = panel->GetGameObject()->AddComponent<ParentGate>();
  panel->GetGameObject()->AddComponent<Engine::ShakeEffect>();
  gate->_shakeEffect = panel->GetGameObject()->GetComponent<Engine::ShakeEffect>();
  gate->_shakePower = 24;
  Engine::Ref<ParentGate> ref(gate);
  DigitBoxes(ui, p, "Box", 90, ParentGate::kEmptyBox, gate->textBoxes, nullptr, [ref](int i) {
    if (auto* g = ref.Get()) g->OnClickTextBox(i);
  });
  NumberPad(ui, p, "Key", {0, -50}, [ref](int digit) {
    if (auto* g = ref.Get()) g->OnClickNumber(digit);
  });
  Engine::RectTransform* close = ui.Element("GateClose", p, {-56, -56}, {84, 84}, {1, 1});
  ui.Picture(close, "menus/close.png", Color::white(), true);
  close->GetGameObject()->AddComponent<Engine::Button>()->onClick.Subscribe([ref] {
    if (auto* g = ref.Get()) g->OnClickClose();
  });
  gate->Event_Complete.Subscribe(std::move(onComplete));
  return gate;
}

ParentGateOld::ParentGate* BuildCodeGate(const Ui& ui, Transform* parent) {
  Engine::GameObject* go = GameObject::CreateInactive("CodeGate", parent);
  Engine::RectTransform* root = Engine::EnsureRectTransform(go);
  root->SetAnchorMin({0, 0});
  root->SetAnchorMax({1, 1});
  root->SetSizeDelta({0, 0});
  Engine::RectTransform* block = ui.FullScreen("ModalBlock", root->GetTransform());
  ui.Picture(block, "", kDim, true);
  Engine::RectTransform* panel = ui.Element("CodePanel", root->GetTransform(), {0, 0}, {620, 620});
  ui.Picture(panel, "menus/panel.png", Color::white(), true);
  Transform* p = panel->GetTransform();
  ui.Label(p, "Grown-ups: type these numbers", 28, kInk, {-20, 250}, {480, 50});
  Engine::Text* display = ui.Label(p, "", 38, Color{0.85f, 0.30f, 0.45f, 1}, {0, 195}, {580, 56});

  auto* gate = go->AddComponent<ParentGateOld::ParentGate>();
  gate->textCodeDisplay = display;
  gate->codes = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  gate->colorNormal = kInk;
  gate->modalBlock = block->GetGameObject();
  Engine::Ref<ParentGateOld::ParentGate> ref(gate);
  DigitBoxes(ui, p, "CodeBox", 90, "", gate->textBoxes, &gate->boxImages, [ref](int i) {
    if (auto* g = ref.Get()) g->OnClickTextBox(i);
  });
  NumberPad(ui, p, "CodeKey", {0, -60}, [ref](int digit) {
    if (auto* g = ref.Get()) g->OnClickNumber(digit);
  });
  Engine::RectTransform* close = ui.Element("CodeGateClose", p, {-56, -56}, {84, 84}, {1, 1});
  ui.Picture(close, "menus/close.png", Color::white(), true);
  gate->btnClose = close->GetGameObject()->AddComponent<Engine::Button>();
  gate->btnClose->onClick.Subscribe([ref] {
    if (auto* g = ref.Get()) g->OnCloseClick();
  });
  return gate;
}

}  // namespace MFN::Scenes::MenuParts
