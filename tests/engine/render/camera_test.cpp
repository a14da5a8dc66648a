#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/render/render_test_util.h"
#include "tests/support/test_support.h"

namespace {

using namespace Engine;
using Marrowfen::Testing::EngineTest;

class CameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Expected pixels below depend on this size: column 32 of row 24 is the centre, and the
    // overlay fill writes 64 * 48 pixels.
    Screen::SetResolution(64, 48);
    RenderSystem::Install();
  }
  // An orthographic camera at (x, y, -10) looking along +z.
  Camera* MakeCamera(Vector3 position, float size, const char* name = "Camera") {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    Camera* cam = go->AddComponent<Camera>();
    // This is half the view height in world units. With 48 rows, a size of 24 makes one unit one
    // pixel.
    cam->SetOrthographicSize(size);
    cam->SetBackgroundColor(Color::black());
    return cam;
  }
  // A quad with four corner colours, drawn by a MeshRenderer.
  GameObject* MakeQuad(Vector3 position, float degrees, Vector3 scale) {
    GameObject* go = GameObject::Create("Quad");
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetLocalEulerAngles({0, 0, degrees});
    go->GetTransform()->SetLocalScale(scale);
    auto mesh = RenderTest::StampQuad(1, 1);
    // One colour per vertex, in StampQuad's order. The two corners that appear twice get the same
    // colour both times, so the triangles meet without a seam.
    const Color c[6] = {Color::red(), Color::green(), Color::blue(), Color::blue(), Color::white(), Color::green()};
    mesh->SetColors(c);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(BuiltinResources::GetMaterial("Sprites-Default"));
    return go;
  }
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  // Half height 6 and half width 8 around (3, -2) show x -5..11 and y -8..4, at 4 pixels per unit.
  Camera* cam = MakeCamera({3, -2, -10}, 6);
  struct Case {
    Vector3 world;
    Vector3 screen;
  } cases[] = {
      {{3, -2, 0}, {32, 24, 10}},     // the view centre
      {{-5, -8, 0}, {0, 0, 10}},      // bottom-left: half width 6 * 64/48 = 8
      {{11, 4, 5}, {64, 48, 15}},     // top-right, further away
  };
  for (const Case& c : cases) {
    // The screen z is the distance in front of the camera: a point at z = 5 seen from z = -10
    // gives 15. ScreenToWorldPoint needs it to find the world z again.
    Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    Vector3 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-3f);
    EXPECT_NEAR(w.y, c.world.y, 1e-3f);
    EXPECT_NEAR(w.z, c.world.z, 1e-3f);
  }
}

TEST_F(CameraTest, CommandBufferWithTheCameraMatricesReproducesTheCamera) {
  Camera* cam = MakeCamera({1.5f, 0.5f, -10}, 4);
  cam->GetTransform()->SetLocalEulerAngles({0, 0, 20});  // a rolled camera too
  RenderTexture seen(64, 48), replayed(64, 48);
  seen.Create();
  replayed.Create();
  // The target has the same 64 x 48 shape as the replay target, so the camera's projection fits
  // both.
  cam->SetTargetTexture(&seen);
  GameObject* quad = MakeQuad({2, 1, 0}, 30, {5, 3, 1});
  cam->Render();

  // The same draw through a buffer, with the camera's matrices, into another target.
  quad->SetActive(false);
  CommandBuffer buffer("Replay");
  buffer.SetRenderTarget(&replayed);
  buffer.ClearRenderTarget(false, true, Color::black());
  buffer.SetViewProjectionMatrices(cam->WorldToCameraMatrix(), cam->ProjectionMatrix());
  buffer.DrawMesh(quad->GetComponent<MeshFilter>()->SharedMesh(), quad->GetTransform()->LocalToWorldMatrix(),
                  BuiltinResources::GetMaterial("Sprites-Default"));
  // Each call above records one command, in call order. This has to stop the test on failure, as
  // the next lines index entries 2 and 3.
  ASSERT_EQ(buffer.Count(), 4);
  EXPECT_EQ(buffer.Commands()[2].type, RenderCommandType::SetViewProjection);
  EXPECT_EQ(buffer.Commands()[3].material.Get(), BuiltinResources::GetMaterial("Sprites-Default"));
  Graphics::ExecuteCommandBuffer(buffer);
  RenderTest::SavePng(seen, "camera_view");
  // Guards against two equally empty images. The 5 x 3 quad at 6 pixels per unit covers about 30 *
  // 18 = 540 pixels, well over the 200 asked for.
  int lit = 0;
  for (int i = 0; i < 64 * 48; ++i) {
    ASSERT_EQ(seen.PixelData()[i], replayed.PixelData()[i]) << i;
    lit += seen.PixelData()[i].a == 255 && seen.PixelData()[i].r + seen.PixelData()[i].g + seen.PixelData()[i].b > 0;
  }
  EXPECT_GT(lit, 200);
}

TEST_F(CameraTest, FrameDrawsCamerasInDepthOrderWithCallbacksBuffersAndOverlays) {
  Camera* back = MakeCamera({0, 0, -10}, 24, "Back");
  back->SetBackgroundColor(Color(0, 0, 1, 1));
  back->SetDepth(0);
  Camera* front = MakeCamera({0, 0, -10}, 24, "Front");
  // Keeps the colour the back camera left, which is why pixel (5, 5) must still be blue at the
  // end.
  front->SetClearFlags(CameraClearFlags::Depth);
  front->SetDepth(1);

  std::vector<std::string> order;
  RenderTexture canvas(4, 4);
  canvas.Create();
  Material stamp(Shader::Find("Unlit/Color"));
  stamp.SetColor("_Color", Color::green());
  auto quad = RenderTest::StampQuad(4, 4);
  CommandBuffer canvasBuffer("Canvas"), preview("Preview");
  // The listener captures locals by reference, so it must be unsubscribed before this test
  // returns.
  auto id = RenderPipelineManager::BeginCameraRendering().Subscribe([&](ScriptableRenderContext& ctx, Camera* cam) {
    order.push_back("begin " + cam->GetGameObject()->Name());
    if (cam != front) return;
    // Off-screen work runs at once; camera-target work lands over the scene.
    canvasBuffer.SetRenderTarget(&canvas);
    // A view of -2..2 on both axes is filled exactly by the 4 x 4 quad.
    canvasBuffer.SetViewProjectionMatrices(Matrix4x4::identity(), Matrix4x4::Ortho(-2, 2, -2, 2, -1, 1));
    canvasBuffer.DrawMesh(quad.get(), Matrix4x4::identity(), &stamp);
    ctx.ExecuteCommandBuffer(canvasBuffer);
    canvasBuffer.Clear();
    // Read inside the callback, so it passes only if the off-screen draw has already run.
    EXPECT_EQ(canvas.Row(0)[0], Color32(0, 255, 0, 255));
    preview.DrawMesh(quad.get(), Matrix4x4::identity(), &stamp);
    ctx.ExecuteCommandBuffer(preview);
    // The buffer is emptied straight after being handed over, yet its quad must still show on
    // screen; the context cannot count on the buffer keeping its commands.
    preview.Clear();
  });
  CommandBuffer after("After");
  Material white(Shader::Find("Unlit/Color"));
  // The quad is 4 wide, so at x = 20 it covers columns 50..53, and column 52 is checked.
  after.DrawMesh(quad.get(), Matrix4x4::Translate({20, 0, 0}), &white);
  front->AddCommandBuffer(CameraEvent::AfterEverything, &after);
  Material red(Shader::Find("Unlit/Color"));
  red.SetColor("_Color", Color::red());
  auto dot = RenderTest::StampQuad(1, 1);
  int overlay = RenderSystem::AddScreenOverlay(0, [&](const RenderView& view) {
    order.push_back("overlay");
    // The overlay's view is in pixels: a unit quad centred on (0.5, 0.5) covers just the
    // bottom-left pixel.
    Graphics::DrawMesh(*dot, Matrix4x4::Translate({0.5f, 0.5f, 0}), red, view);
  });

  Frames(1);
  RenderTest::SavePng(Screen::Image(), "frame");
  EXPECT_EQ(order, (std::vector<std::string>{"begin Back", "begin Front", "overlay"}));
  // One world unit per pixel: the preview covers the centre, the attached
  // buffer's quad sits 20 pixels to the right.
  EXPECT_EQ(Screen::Image().Row(24)[32], Color32(0, 255, 0, 255));
  EXPECT_EQ(Screen::Image().Row(24)[52], Color32(255, 255, 255, 255));
  EXPECT_EQ(Screen::Image().Row(5)[5], Color32(0, 0, 255, 255));  // the back camera's clear
  EXPECT_EQ(Screen::Image().Row(0)[0], Color32(255, 0, 0, 255));  // the overlay, last
  RenderPipelineManager::BeginCameraRendering().Unsubscribe(id);
  RenderSystem::RemoveScreenOverlay(overlay);
}

TEST_F(CameraTest, ScreenStartsEachFrameBlackUnlessACameraClearsIt) {
  // Each case: the screen is painted white one frame, then a frame runs with
  // the given cameras; what a camera's start listener sees, and the result.
  struct Case {
    const char* name;
    std::vector<CameraClearFlags> cameras;
    Color32 seenAtStart, result;
  } cases[] = {
      {"no camera", {}, {}, {0, 0, 0, 255}},
      {"camera that draws over", {CameraClearFlags::Nothing}, {0, 0, 0, 255}, {0, 0, 0, 255}},
      {"depth-only camera", {CameraClearFlags::Depth}, {0, 0, 0, 255}, {0, 0, 0, 255}},
      {"solid colour", {CameraClearFlags::SolidColor}, {}, {0, 0, 255, 255}},
      {"drawing over, then solid", {CameraClearFlags::Nothing, CameraClearFlags::SolidColor}, {0, 0, 0, 255},
       {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Paints the previous frame white, so anything left over from it would show up as white in the
    // next one.
    int white = RenderSystem::AddScreenOverlay(0, [](const RenderView& view) {
      std::fill(view.target->PixelData(), view.target->PixelData() + 64 * 48, Color32(255, 255, 255, 255));
    });
    Frames(1);
    // Removed before the frame under test, or it would paint over that result too.
    RenderSystem::RemoveScreenOverlay(white);
    std::vector<GameObject*> made;
    for (size_t i = 0; i < c.cameras.size(); ++i) {
      Camera* cam = MakeCamera({0, 0, -10}, 24);
      cam->SetClearFlags(c.cameras[i]);
      cam->SetBackgroundColor(Color(0, 0, 1, 0));  // the screen keeps full alpha
      // List position becomes depth, so the cameras run in the order the case names them.
      cam->SetDepth(float(i));
      made.push_back(cam->GetGameObject());
    }
    std::vector<Color32> seen;
    auto id = RenderPipelineManager::BeginCameraRendering().Subscribe([&](ScriptableRenderContext&, Camera* cam) {
      // Only cameras that leave the colour alone are sampled. For the cases without one, the list
      // stays empty and the loop below checks nothing.
      if (cam->ClearFlags() == CameraClearFlags::Nothing || cam->ClearFlags() == CameraClearFlags::Depth)
        seen.push_back(Screen::Image().Row(10)[10]);
    });
    Frames(1);
    RenderPipelineManager::BeginCameraRendering().Unsubscribe(id);
    for (Color32 s : seen) EXPECT_EQ(s, c.seenAtStart);
    EXPECT_EQ(Screen::Image().Row(10)[10], c.result);
    EXPECT_EQ(Screen::Image().Row(47)[63], c.result);
    // Leftover cameras would also draw in the next case's frames.
    for (GameObject* go : made) GameObject::DestroyImmediate(go);
  }
}

TEST_F(CameraTest, SortingLayersOrdersAndGroupsDecideWhatIsOnTop) {
  Camera* cam = MakeCamera({0, 0, -10}, 24);
  (void)cam;
  Texture2D white(1, 1);
  white.SetPixel(0, 0, Color::white());
  // 1 pixel / 0.1 pixels per unit = 10 units, so each sprite covers the centre pixel that is read
  // back.
  auto sprite = Sprite::Create(&white, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 0.1f);  // 10 x 10 units
  // The position is set in world space, so a parent does not shift the sprite.
  auto make = [&](const char* name, Color colour, int order, float z, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetPosition({0, 0, z});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite.get());
    r->SetColor(colour);
    r->SetSortingOrder(order);
    return go;
  };
  auto centre = [] { return Screen::Image().Row(24)[32]; };

  GameObject* a = make("A", Color::red(), 5, 0);
  GameObject* b = make("B", Color::green(), 2, -1);  // nearer but lower order
  Frames(1);
  EXPECT_EQ(centre(), Color32(255, 0, 0, 255));
  b->GetComponent<SpriteRenderer>()->SetSortingOrder(5);  // same order: the nearer one is on top
  Frames(1);
  EXPECT_EQ(centre(), Color32(0, 255, 0, 255));
  // A group at order 9 lifts its child (order 0) above both.
  GameObject* group = GameObject::Create("Group");
  group->AddComponent<SortingGroup>()->SetSortingOrder(9);
  // At z = 5 with order 0 it would lose to both others on its own; only the group's order can
  // bring it to the front.
  make("C", Color::blue(), 0, 5, group->GetTransform());
  Frames(1);
  EXPECT_EQ(centre(), Color32(0, 0, 255, 255));
  // Culling mask: A and B on layer 3, hidden from the camera; the group stays.
  group->SetActive(false);
  a->SetLayer(3);
  b->SetLayer(3);
  // Clears bit 3 and keeps the other layers. With A and B masked out and the group inactive, the
  // black background is what remains.
  cam->SetCullingMask(~(1 << 3));
  Frames(1);
  EXPECT_EQ(centre(), Color32(0, 0, 0, 255));
}

// A clipped render gives the pixels of a whole render inside its rectangle
// and leaves the others as they were: the clear, a stretched bilinear
// picture (whose spans are cut), a turned quad, a camera-target command
// from the start callback and an attached buffer all stay inside, while
// work on another texture is done whole.
TEST_F(CameraTest, AClippedRenderDrawsExactlyAWholeRendersPixelsInsideItsRectangle) {
  Camera* cam = MakeCamera({0.3f, -0.2f, -10}, 4);
  cam->SetBackgroundColor(Color(0.2f, 0.4f, 0.6f, 1));
  Texture2D noise(9, 7);
  RenderTest::FillWithNoise(noise, 4);
  Material picture(Shader::Find("Sprites/Default"));
  picture.SetMainTexture(&noise);
  GameObject* page = GameObject::Create("Page");
  page->GetTransform()->SetLocalScale({9.7f, 6.9f, 1});
  page->AddComponent<MeshFilter>()->SetMesh(RenderTest::StampQuad(1, 1));
  page->AddComponent<MeshRenderer>()->SetSharedMaterial(&picture);
  MakeQuad({1.2f, 0.7f, -1}, 35, {2.5f, 1.5f, 1});
  auto square = RenderTest::StampQuad(1, 1);
  Material green(Shader::Find("Unlit/Color"));
  green.SetColor("_Color", Color::green());
  RenderTexture offscreen(8, 8);
  offscreen.Create();
  CommandBuffer start("Start"), after("After");
  auto id = RenderPipelineManager::BeginCameraRendering().Subscribe([&](ScriptableRenderContext& ctx, Camera*) {
    start.Clear();
    start.SetRenderTarget(&offscreen);
    start.ClearRenderTarget(false, true, Color::red());
    start.SetRenderTarget(RenderTargetIdentifier::CameraTarget());
    start.DrawMesh(square.get(), Matrix4x4::TRS({-2, 1, -2}, Quaternion::identity(), {1.5f, 1.5f, 1}), &green);
    ctx.ExecuteCommandBuffer(start);
  });
  after.DrawMeshClipped(square.get(), Matrix4x4::TRS({-1, -1, -2}, Quaternion::identity(), {3, 1, 1}), &green,
                        Rect(-2, -2, 1.6f, 3));
  cam->AddCommandBuffer(CameraEvent::AfterEverything, &after);

  constexpr int kW = 64, kH = 48;
  const Color32 kept(1, 2, 3, 4);
  RenderTexture whole(kW, kH), part(kW, kH);
  part.Create();
  cam->SetTargetTexture(&whole);
  cam->Render();
  cam->SetTargetTexture(&part);
  const RectInt clips[] = {{13, 7, 25, 19}, {0, 0, 6, kH}, {50, 40, 30, 30}, {-5, 20, 12, 3}, {20, 20, 0, 5}};
  for (const RectInt& clip : clips) {
    SCOPED_TRACE(testing::Message() << "clip " << clip.x << "," << clip.y << " " << clip.width << "x" << clip.height);
    std::fill(part.PixelData(), part.PixelData() + kW * kH, kept);
    std::fill(offscreen.PixelData(), offscreen.PixelData() + 64, Color32());
    cam->RenderClipped(clip);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(part.Row(y)[x], clip.Contains({x, y}) ? whole.Row(y)[x] : kept) << x << "," << y;
    EXPECT_EQ(offscreen.Row(7)[7], Color32(255, 0, 0, 255)) << "another texture is drawn whole";
  }
  int clear = 0, drawn = 0;
  for (int i = 0; i < kW * kH; ++i) (whole.PixelData()[i] == Color32(51, 102, 153, 255) ? clear : drawn)++;
  EXPECT_GT(clear, 100);
  EXPECT_GT(drawn, kW * kH / 2);
  RenderPipelineManager::BeginCameraRendering().Unsubscribe(id);
}

}  // namespace
