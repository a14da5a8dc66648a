/*
 * Gives each test an 800 by 600 scene in which screen positions can be hit-tested and tapped.
 * SetUp builds the scene and stores the canvas and event system that the helpers then use, so they
 * work only after it has run. Images go under a canvas and colliders into the world, and both are
 * looked up through the same event system.
 */
#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace Marrowfen::Testing {

void UiTest::SetUp() {
  EngineTest::SetUp();
  Screen::SetResolution(800, 600);
  SceneManager::RegisterScene("UiTest", [](Scene&) {});
  SceneManager::LoadSceneImmediate("UiTest");
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform()->SetPosition({0, 0, -10});
  camera = cam->AddComponent<Camera>();
  camera->SetOrthographicSize(3);  // 100 pixels per world unit on a 600-pixel-high screen
  cam->AddComponent<Physics2DRaycaster>();
  GameObject* c = GameObject::Create("Canvas");
  canvas = c->AddComponent<Canvas>();
  c->AddComponent<GraphicRaycaster>();
  events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

Image* UiTest::AddImage(const std::string& name, Rect r, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent ? parent : canvas->GetTransform());
  RectTransform* rt = EnsureRectTransform(go);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  // With both anchors and the pivot at zero, the position places the bottom left corner and the
  // size delta is the full size: {100, 100, 200, 40} covers x 100 to 300 and y 100 to 140.
  rt->SetAnchoredPosition(r.position());
  rt->SetSizeDelta(r.size());
  return go->AddComponent<Image>();
}

BoxCollider2D* UiTest::AddCollider(const std::string& name, Vector3 at, Vector2 size, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(at);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  go->AddComponent<SpriteRenderer>()->SetSortingOrder(sortingOrder);
  return box;
}

std::vector<std::string> UiTest::HitNames(Vector2 screen) {
  PointerEventData data;
  data.position = screen;
  std::vector<RaycastResult> hits;
  events->RaycastAll(data, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.gameObject ? h.gameObject->Name() : "?");
  return names;
}

void UiTest::Tap(Vector2 at) {
  events->PointerDown(0, at);
  events->PointerUp(0, at);
}

}  // namespace Marrowfen::Testing
