/*
 * Checks the components that scale a sprite to the camera's view or take over a parent sprite's
 * size. Each test prepares objects, activates them, and reads the resulting scale or size at once,
 * without running frames. The fixture's numbers give simple factors: an orthographic size of 5
 * means a view 10 units high, and the 1000 x 2000 screen makes it 5 wide. The 2 x 1 sprite
 * therefore needs 2.5 across and 10 up to fill it.
 */
#include "engine/render/render.h"
#include "tests/support/test_support.h"
#include "utilities/resize_sprite.h"

using namespace Engine;
using namespace FernHall::Utils;

namespace {
// A 2 x 1 unit sprite, a camera of orthographic size 5, a 1000 x 2000 pixel screen.
class ResizeSpriteTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(1000, 2000);
    SceneManager::RegisterScene("Resize", [](Scene&) {});
    SceneManager::LoadSceneImmediate("Resize");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetOrthographicSize(5);
    texture = std::make_shared<Texture2D>(200, 100);
    sprite = Sprite::Create(texture, Rect(0, 0, 200, 100), {0.5f, 0.5f}, 100);
  }
  // An inactive object with a sprite, so settings apply before creation.
  GameObject* SpriteObject(Transform* parent = nullptr) {
    GameObject* go = GameObject::CreateInactive("Sprite", parent);
    // The unusual z of 7 shows whether a resize wrongly touches depth.
    go->GetTransform()->SetLocalScale({1, 1, 7});
    go->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
    return go;
  }
  std::shared_ptr<Texture2D> texture;
  std::unique_ptr<Sprite> sprite;
};
}  // namespace

TEST_F(ResizeSpriteTest, CoversTheViewWithOrWithoutKeepingTheAspect) {
  // Keeping the aspect uses the larger of 2.5 and 10 on both axes. Otherwise each axis takes its
  // own factor times its multiplier: 2.5 * 2 = 5 and 10 * 0.5 = 5 in the last case.
  struct Case {
    bool keepAspect;
    float xScale, yScale;
    Vector3 scale;
  } cases[] = {
      {true, 1, 1, {10, 10, 7}},
      {false, 1, 1, {2.5f, 10, 7}},
      {false, 2, 0.5f, {5, 5, 7}},
  };
  for (const Case& c : cases) {
    GameObject* go = SpriteObject();
    auto* r = go->AddComponent<ResizeSpriteToCamera>();
    r->m_keepAspect = c.keepAspect;
    r->m_xScale = c.xScale;
    r->m_yScale = c.yScale;
    // The fields have to be set before this, since activation triggers the resize.
    go->SetActive(true);
    EXPECT_EQ(go->GetTransform()->LocalScale(), c.scale) << c.keepAspect << " " << c.xScale;
    GameObject::DestroyImmediate(go);
  }
}

TEST_F(ResizeSpriteTest, WidePortraitAndLandscapeScreensPickTheCoveringFactor) {
  // The view is 40 x 10 units, so the sprite needs 20 across and 10 up, and the larger wins. No
  // field is set here, so the result also shows that keeping the aspect is the default.
  Screen::SetResolution(4000, 1000);  // U = 40, V = 10: the width decides
  GameObject* go = SpriteObject();
  go->AddComponent<ResizeSpriteToCamera>();
  go->SetActive(true);
  EXPECT_EQ(go->GetTransform()->LocalScale(), Vector3(20, 20, 7));
}

TEST_F(ResizeSpriteTest, WidthToCameraLeavesYAndZ) {
  GameObject* go = SpriteObject();
  // A y of 3 differs from both 1 and the covering factor 10, so any write to it would show.
  go->GetTransform()->SetLocalScale({1, 3, 7});
  go->AddComponent<ResizeSpriteWidthToCamera>();
  go->SetActive(true);
  EXPECT_EQ(go->GetTransform()->LocalScale(), Vector3(2.5f, 3, 7));
}

TEST_F(ResizeSpriteTest, ToParentSpriteTakesTheParentsDrawingSize) {
  GameObject* parent = GameObject::Create("Parent");
  auto* pr = parent->AddComponent<SpriteRenderer>();
  pr->SetSprite(sprite.get());
  pr->SetDrawMode(SpriteDrawMode::Sliced);
  // Chosen to differ from the sprite's natural 2 x 1, so the child must have read the drawn size
  // and not the sprite's.
  pr->SetSize({4, 3});
  GameObject* child = SpriteObject(parent->GetTransform());
  child->GetComponent<SpriteRenderer>()->SetDrawMode(SpriteDrawMode::Sliced);
  auto* r = child->AddComponent<ResizeSpriteToParentSprite>();
  child->SetActive(true);
  EXPECT_EQ(r->size, Vector2(4, 3));
  EXPECT_EQ(child->GetComponent<SpriteRenderer>()->Size(), Vector2(4, 3));
  EXPECT_EQ(r->parentRenderer.Get(), pr);
}

TEST_F(ResizeSpriteTest, MissingPiecesAreLoggedAndChangeNothing) {
  LogCapture log;
  GameObject* bare = GameObject::Create("Bare");
  // The object is already active, so the attempt and its warning happen while the component is
  // being added.
  bare->AddComponent<ResizeSpriteToCamera>();
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ResizeSpriteToCamera] Bare has no sprite to resize"), 1);
  EXPECT_EQ(bare->GetTransform()->LocalScale(), Vector3::one());

  // Removing the camera leaves the sprite as the only piece present, and the scale must stay as
  // SpriteObject set it.
  GameObject::DestroyImmediate(Camera::Main()->GetGameObject());
  GameObject* go = SpriteObject();
  go->AddComponent<ResizeSpriteWidthToCamera>();
  go->SetActive(true);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ResizeSpriteWidthToCamera] No main camera to size the sprite to"), 1);
  EXPECT_EQ(go->GetTransform()->LocalScale(), Vector3(1, 1, 7));

  GameObject::Create("Orphan")->AddComponent<ResizeSpriteToParentSprite>();
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ResizeSpriteToParentSprite] Orphan has no parent sprite renderer"), 1);
}
