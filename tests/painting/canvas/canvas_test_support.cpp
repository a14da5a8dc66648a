/*
 * Builds the scene in which canvas tests paint, and two small brush nodes that replace the
 * authored brushes. SetUp creates the event system, camera and painting logic, and points the
 * logic's line settings at the plain brush in red. AddCanvas then hangs canvases under the same
 * root. Lines begun on them reach a node's FilterBody, which records draws into the canvas or
 * screen buffer, and tests read the result through PixelAt or the node's counters. RunUntil
 * alternates frames with waiting for file writes, so saves finish predictably.
 */
#include "tests/painting/canvas/canvas_test_support.h"

#include "painting/brush/material/brush_shaders.h"
#include "painting/canvas/painting_mesh_util.h"

namespace Marrowfen::Testing {

std::shared_ptr<Engine::Sprite> MakeSprite(int w, int h, Engine::Color32 fill, float pixelsPerUnit,
                                           const std::string& name) {
  auto texture = std::make_shared<Engine::Texture2D>(w, h);
  texture->Fill(fill);
  texture->Apply();
  std::shared_ptr<Engine::Sprite> sprite =
      Engine::Sprite::Create(texture, Engine::Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, pixelsPerUnit);
  sprite->SetName(name);
  return sprite;
}

std::shared_ptr<Engine::Texture2D> MakeSplitTexture(int w, int h, Engine::Color32 left, Engine::Color32 right) {
  auto texture = std::make_shared<Engine::Texture2D>(w, h);
  std::vector<Engine::Color32> pixels(size_t(w) * size_t(h));
  // The integer w / 2 puts the middle column of an odd width on the right: for w = 5, columns 0
  // and 1 are left and 2 to 4 right.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = x < w / 2 ? left : right;
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

// The shaders are registered before the lookup by name, so the nodes work without the asset
// resolver being installed.
Engine::Shader* StampShader() {
  Tools::EnsureBrushShaders();
  return Engine::Shader::Find(Tools::kBrushStamp);
}

PlainStampNode::PlainStampNode() : m_material(std::make_unique<Engine::Material>(StampShader())) {}

bool PlainStampNode::FilterBody(Tools::PaintingBrushContext& context) {
  auto* canvas = context.Canvas();
  Engine::CommandBuffer* buffer = canvas->commandBuffer();
  if (!buffer) return true;
  const Engine::Color color = context.LineConfig().pointColor.Color();
  // The canvas's world z, read back from its view (the camera sits on the canvas).
  auto* controller = dynamic_cast<Painting::PaintingCanvasController*>(canvas);
  // Stamps must lie at the canvas's own depth plus the brush offset; a canvas of another class
  // counts as z 0.
  const float z = controller ? controller->GetTransform()->Position().z : 0;
  context.ForEachUncopiedToCanvasPoint(Tools::PaintingPointType::BasePoint, [&](Tools::PaintingPoint& p) {
    auto mesh = Painting::Utils::PaintingMeshUtil::CreatePlaneMesh(side, side);
    Painting::Utils::PaintingMeshUtil::ChangeMeshColor(mesh.get(), color);
    buffer->DrawMesh(mesh.get(), Engine::Matrix4x4::Translate({p.Position.x, p.Position.y, z + canvas->brushOffset()}),
                     m_material.get());
    // The draw was recorded with a raw pointer, so the node owns each mesh for as long as it
    // lives. Moving the unique_ptr does not move the mesh.
    m_meshes.push_back(std::move(mesh));
    positions.push_back(p.Position);
    // The newest point survives the trimming below; without this mark the next pass would stamp
    // and count it again.
    p.Status = Tools::PaintingPointStatus::CopiedToCanvas;
    ++stamped;
  });
  context.RemoveAllBasePointsExceptLast(1);
  return true;
}

// The mesh takes `side` once, here, so changing `side` later does not resize the preview.
// PlainStampNode reads its own `side` at each stamp.
PreviewNode::PreviewNode()
    : m_material(std::make_unique<Engine::Material>(StampShader())),
      m_mesh(Painting::Utils::PaintingMeshUtil::CreatePlaneMesh(side, side)) {}

bool PreviewNode::FilterBody(Tools::PaintingBrushContext& context) {
  Tools::PointNode* newest = context.BasePoints().Last();
  Engine::CommandBuffer* screen = context.Canvas()->screenCommandBuffer();
  if (!newest || !screen) return true;
  newest->Value().Status = Tools::PaintingPointStatus::Temporary;
  Painting::Utils::PaintingMeshUtil::ChangeMeshColor(m_mesh.get(), context.LineConfig().pointColor.Color());
  const Engine::Vector2 p = newest->Value().Position;
  screen->DrawMesh(m_mesh.get(), Engine::Matrix4x4::Translate({p.x, p.y, 0}), m_material.get());
  // Counts one draw per pass over a line, not one per input point.
  ++previews;
  return true;
}

PreviewBrush::PreviewBrush() : brush(std::make_shared<Tools::PaintingBrush>()), node(std::make_shared<PreviewNode>()) {
  // StartFilter is a plain pointer; the shared pointer in Filters keeps the node alive for it.
  brush->Filters.push_back(node);
  brush->StartFilter = node.get();
}

PlainBrush::PlainBrush() : brush(std::make_shared<Tools::PaintingBrush>()), node(std::make_shared<PlainStampNode>()) {
  brush->Filters.push_back(node);
  brush->StartFilter = node.get();
  brush->MinSize = {1, 1};
  brush->BaseSize = {8, 8};
}

void CanvasTest::SetUp() {
  EngineTest::SetUp();
  Engine::Screen::SetResolution(200, 150);
  auto* events = Engine::GameObject::Create("EventSystem");
  events->AddComponent<Engine::EventSystem>();

  auto* cameraObject = Engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPosition({0, 0, -10});
  m_camera = cameraObject->AddComponent<Engine::Camera>();
  // The orthographic size is half the view height: 2 * 75 = 150 units over 150 pixels.
  m_camera->SetOrthographicSize(75);  // 1 world unit = 1 screen pixel
  cameraObject->AddComponent<Engine::Physics2DRaycaster>();

  m_root = Engine::GameObject::CreateInactive("Painting");
  m_logic = m_root->AddComponent<Painting::PaintingLogic>();
  m_root->SetActive(true);
  m_logic->lineConfig().brush = m_brush.brush.get();
  m_logic->lineConfig().pointColor.SetColor({1, 0, 0, 1});
}

void CanvasTest::TearDown() {
  // Finishes outstanding writes before the base class takes the test environment down.
  Painting::PaintingCanvasController::WaitForPendingSaves();
  EngineTest::TearDown();
}

Painting::PaintingPageCanvas CanvasTest::Entry(int w, int h, bool save, bool transparent) {
  Painting::PaintingPageCanvas entry;
  entry.SetOutlineSprite(MakeSprite(w, h, {0, 0, 0, 0}));
  entry.SetSaveAndLoad(save);
  entry.SetIsTransparrent(transparent);
  return entry;
}

Painting::PaintingCanvasController* CanvasTest::AddCanvas(const Painting::PaintingPageCanvas& entry,
                                                          const std::string& id, Engine::Vector3 position,
                                                          bool saveThumbnail) {
  auto* go = Engine::GameObject::Create("Canvas", m_root->GetTransform());
  go->GetTransform()->SetLocalPosition(position);
  auto* canvas = go->AddComponent<Painting::PaintingCanvasController>();
  canvas->m_saveThumbnail = saveThumbnail;
  // The index is the number of canvases before this one is added, so the first gets 0. Position
  // and thumbnail flag are set beforehand, so Init already sees them.
  canvas->Init(m_logic, &entry, id, int(m_logic->canvases().size()));
  m_logic->AddCanvas(canvas);
  return canvas;
}

Engine::Color32 CanvasTest::PixelAt(Painting::PaintingCanvasController* canvas, int x, int y) const {
  return canvas->renderTexture()->Row(y)[x];
}

// The condition is tested before each frame and once after the last, so a condition that already
// holds runs no frame. Waiting before the frame lets that frame report a finished write.
bool CanvasTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Painting::PaintingCanvasController::WaitForPendingSaves();
    Frames(1);
  }
  return done();
}

}  // namespace Marrowfen::Testing
