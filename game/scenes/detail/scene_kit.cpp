/*
 * Turns the plain descriptions of a screen (setup, element, picture, words) into engine objects. A
 * scene calls SetUpScreen first and builds its Ui on the canvas transform that comes back. Add
 * places an element, Show and Write put an image or a text on it, and the remaining Add calls
 * chain these. A Ui holds only an art pointer and a parent, so In gives a cheap copy for building
 * one level deeper.
 */
#include "game/scenes/detail/scene_kit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/language.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/scenes/detail/scene_art.h"

namespace MFN::Scenes::Kit {

namespace {
// Keeps an element at least its own size, grown at that shape until it
// covers its parent: a background drawn for 4:3 leaves no bare strips at the
// sides of a wide screen (or above and below a tall one).
class CoverParent : public Engine::Component {
 public:
  Engine::Vector2 m_size;

 protected:
  // Works from m_size, the size first asked for, and not from the current size, so growth does not
  // build up from frame to frame. A zero width or height leaves the element alone, which also
  // avoids dividing by zero.
  void LateUpdate() override {
    auto* rt = GetGameObject()->GetComponent<Engine::RectTransform>();
    if (!rt || m_size.x <= 0 || m_size.y <= 0) return;
    const Engine::Vector2 parent = rt->ParentRect().size();
    // The larger ratio wins, so both sides are covered: 1024 x 768 in a 1280 x 768 parent gives k
    // = 1.25 and a size of 1280 x 960, 192 over in height. The 1.0 stops it shrinking in a small
    // parent.
    const float k = std::max({1.0f, parent.x / m_size.x, parent.y / m_size.y});
    const Engine::Vector2 want{m_size.x * k, m_size.y * k};
    // Written only on a change, so a settled element is not resized each frame.
    if (rt->SizeDelta().x != want.x || rt->SizeDelta().y != want.y) rt->SetSizeDelta(want);
  }
};
}  // namespace

using Engine::GameObject;

Engine::Camera* AddCamera(const ScreenSetup& setup) {
  GameObject* go =
      setup.cameraActive ? GameObject::Create(setup.cameraName) : GameObject::CreateInactive(setup.cameraName);
  go->SetTag("MainCamera");
  go->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<Engine::Camera>();
  camera->SetOrthographicSize(setup.orthographicSize);
  camera->SetBackgroundColor(setup.background);
  if (setup.worldTaps) go->AddComponent<Engine::Physics2DRaycaster>();
  return camera;
}

Screen SetUpScreen(const ScreenSetup& setup) {
  Screen screen;
  screen.camera = AddCamera(setup);
  GameObject* canvasObject = GameObject::Create(setup.canvasName);
  screen.canvas = canvasObject->AddComponent<Engine::Canvas>();
  screen.canvas->SetSortingOrder(setup.canvasOrder);
  auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
  scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1024, 768};
  // Tests whether a value was given, not what it is: an explicit 0 still means scaling by width.
  if (setup.matchWidthOrHeight)
    scaler->matchWidthOrHeight = *setup.matchWidthOrHeight;
  else
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
  canvasObject->AddComponent<Engine::GraphicRaycaster>();
  screen.ui = canvasObject->GetTransform();
  screen.events = GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  return screen;
}

Ui Ui::In(Engine::RectTransform* parent) const { return In(parent->GetTransform()); }

Engine::RectTransform* Ui::Add(const Element& e) const {
  GameObject* go = e.active ? GameObject::Create(e.name, m_parent) : GameObject::CreateInactive(e.name, m_parent);
  Engine::RectTransform* rt = Engine::EnsureRectTransform(go);
  // With fill set, e.anchor is ignored; pivot, position and size apply either way.
  rt->SetAnchorMin(e.fill ? Engine::Vector2{0, 0} : e.anchor);
  rt->SetAnchorMax(e.fill ? Engine::Vector2{1, 1} : e.anchor);
  rt->SetPivot(e.pivot);
  rt->SetAnchoredPosition(e.pos);
  rt->SetSizeDelta(e.size);
  if (e.back) go->AddComponent<Engine::BackControl>();
  if (e.cover) go->AddComponent<CoverParent>()->m_size = e.size;
  return rt;
}

Engine::Image* Ui::Show(Engine::RectTransform* element, const Picture& p) const {
  auto* image = element->GetGameObject()->AddComponent<Engine::Image>();
  // A catalog address wins over a ready sprite; with neither, no sprite is set and the tint is
  // what shows. m_art is used only for an address.
  if (!p.art.empty())
    image->SetSprite(m_art->Get(p.art));
  else if (p.sprite)
    image->SetSprite(p.sprite);
  image->SetColor(p.tint);
  image->SetPreserveAspect(p.keepAspect);
  image->SetRaycastTarget(p.touch);
  return image;
}

Engine::Text* Ui::Write(Engine::RectTransform* element, const Words& w) {
  auto* label = element->GetGameObject()->AddComponent<Engine::Text>();
  // The function keeps its own copy of the message, since w may be gone by the time the label
  // calls it, and translates at that call.
  label->SetWords([message = w.text] { return Engine::Tr(message); });
  // Longer words of other languages shrink to stay inside the label's box.
  label->SetFit(true);
  label->SetFontSize(w.size);
  label->SetColor(w.colour);
  label->SetAlignment(Engine::TextAlignment::Center);
  label->SetVerticalAlignment(Engine::Text::VerticalAlignment::Middle);
  label->SetRaycastTarget(false);
  return label;
}

Engine::Image* Ui::AddPicture(const Element& element, const Picture& picture) const {
  return Show(Add(element), picture);
}

Engine::Text* Ui::AddLabel(const Element& element, const Words& words) const { return Write(Add(element), words); }

// Touch is not switched on here: the image takes it from the picture given.
Engine::Button* Ui::AddButton(const Element& element, const Picture& picture) const {
  Engine::RectTransform* rt = Add(element);
  Show(rt, picture);
  return rt->GetGameObject()->AddComponent<Engine::Button>();
}

}  // namespace MFN::Scenes::Kit
