/*
 * Gives the brush tests a canvas to paint on and read back, with helpers for textures, materials,
 * brushes and PNG files. Points come in through SwatchLine, which renders after each one, or
 * through FillReceiver, which keeps a context per line id and renders all open lines together in
 * the Render phase. Both end in SwatchCanvas::Render, which sets up the command buffers, lets the
 * lines' filters record into them, executes them and clears them. The target itself is not cleared
 * there, so stamps add up from pass to pass.
 */
#include "tests/painting/brush_material/swatch_test_support.h"

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/image/image.h"
#include "painting/brush/material/brush_shaders.h"

namespace Marrowfen::Testing {

using namespace Tools;

SwatchCanvas::SwatchCanvas(int w, int h, bool withScreenBuffer) : width(w), height(h) {
  target = std::make_unique<Engine::RenderTexture>(w, h);
  target->Create();
  buffer = std::make_unique<Engine::CommandBuffer>("PaintingBuffer-Test");
  if (withScreenBuffer) screen = std::make_unique<Engine::CommandBuffer>("PaintingBuffer-Preview");
  // The canvas controller's stamp camera: on the canvas, looking at it.
  auto* go = Engine::GameObject::Create("StampCamera");
  go->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<Engine::Camera>();
  camera->SetEnabled(false);
  // Half the height makes one unit one pixel with the origin in the middle: 64 by 32 covers x from
  // -32 to 32 and y from -16 to 16.
  camera->SetOrthographicSize(h / 2.0f);
  camera->SetAspect(float(w) / float(h));
  view = camera->WorldToCameraMatrix();
  projection = camera->ProjectionMatrix();
  // Only the two matrices are kept, so the camera object can go.
  Engine::GameObject::DestroyImmediate(go);
}

void SwatchCanvas::Render(const std::vector<PaintingBrushContext*>& lines) {
  // Target and matrices are recorded ahead of the filters' draws, since commands run in the order
  // they were recorded.
  buffer->SetRenderTarget(target.get());
  buffer->SetViewProjectionMatrices(view, projection);
  if (screen && screenTarget) {
    screen->SetRenderTarget(screenTarget.get());
    // Previews are drawn afresh in each pass, so the last ones are wiped first.
    screen->ClearRenderTarget(false, true, {0, 0, 0, 0});
    screen->SetViewProjectionMatrices(view, projection);
  }
  for (auto* line : lines) line->ApplyFilters();
  Engine::Graphics::ExecuteCommandBuffer(*buffer);
  if (screen && screenTarget) Engine::Graphics::ExecuteCommandBuffer(*screen);
  buffer->Clear();
  // Previews are counted before the buffer is cleared, and also when there is no screen target to
  // draw them to. previewVertices keeps the last preview's mesh and is not reset when a pass has
  // none.
  previewDraws = 0;
  if (screen)
    for (auto& c : screen->Commands())
      if (c.type == Engine::RenderCommandType::DrawMesh) ++previewDraws, previewVertices = c.mesh->Vertices();
  if (screen) screen->Clear();
}

void SwatchCanvas::WritePng(const std::string& path, bool screenPicture) const {
  Engine::ImageData image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  // The copy uses the canvas size for either picture, so the screen target must exist when asked
  // for and be at least that large.
  const auto* bytes = reinterpret_cast<const uint8_t*>((screenPicture ? screenTarget : target)->PixelData());
  image.pixels.assign(bytes, bytes + size_t(width) * size_t(height) * 4);
  auto png = Engine::PngCodec::Encode(image);
  Engine::Files::WriteAtomic(path, std::string(png.begin(), png.end()));
}

SwatchLine::SwatchLine(SwatchCanvas& c, PaintingBrush* brush) : canvas(c), context(&c, &config) {
  // The context holds the address of config, so a test can still change line.config after
  // construction.
  config.brush = brush;
  context.ResetBrushContext(0);
}

void SwatchLine::Add(Engine::Vector2 p, bool last) {
  now += 1 / 60.0f;
  context.AddPoint(p, last, now);
  canvas.Render({&context});
}

void FillReceiver::BeginLine(PaintingLineConfig& lineConfig, int lineId, Engine::Vector2 p) {
  // One hook serves all lines and is added with the first. A negative m_hook means there is none
  // yet.
  if (m_hook < 0) m_hook = Engine::App::AddHook(Engine::FramePhase::Render, "FillReceiver", [this] { RenderPass(); });
  auto line = std::make_unique<PaintingBrushContext>(canvas, &lineConfig);
  line->ResetBrushContext();
  line->AddPoint(p, false);
  // Only the address is kept, so the config must live until EndLine has read its scale.
  m_configs[lineId] = &lineConfig;
  lines[lineId] = std::move(line);
}

void FillReceiver::ContinueLine(int lineId, Engine::Vector2 p, bool) {
  // Counted even when the line is no longer open.
  ++continues[lineId];
  if (auto it = lines.find(lineId); it != lines.end()) it->second->AddPoint(p, false);
}

// Needs an earlier BeginLine for this id, whose config it reads. The last point is only added here
// and gets drawn in the next render pass.
void FillReceiver::EndLine(int lineId, Engine::Vector2 p) {
  endFrame[lineId] = Engine::Time::FrameCount();
  endScale[lineId] = m_configs[lineId]->scale;
  if (auto it = lines.find(lineId); it != lines.end()) it->second->AddPoint(p, true);
}

void FillReceiver::RenderPass() {
  std::vector<PaintingBrushContext*> open;
  for (auto& [id, line] : lines) open.push_back(line.get());
  canvas->Render(open);
  // Finished lines are dropped after rendering, or their last point would never be drawn.
  std::erase_if(lines, [](auto& entry) { return entry.second->IsLastPointInLine; });
}

void FillReceiver::OnDestroy() {
  // The hook captures this, so it must not outlive the component.
  if (m_hook >= 0) Engine::App::RemoveHook(m_hook);
}

std::unique_ptr<Engine::Texture2D> MakeTexture(int w, int h, Engine::Color32 (*fill)(int x, int y)) {
  auto t = std::make_unique<Engine::Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->PixelData()[y * w + x] = fill(x, y);
  // Point filtering and clamping keep region and mask edges hard, with no blended values between
  // texels.
  t->SetFilterMode(Engine::FilterMode::Point);
  t->SetWrapMode(Engine::TextureWrapMode::Clamp);
  t->MarkChanged();
  return t;
}

std::unique_ptr<Engine::Material> NewMaterial(const char* shader) {
  // The shaders have to be registered before Find can look them up by name.
  EnsureBrushShaders();
  return std::make_unique<Engine::Material>(Engine::Shader::Find(shader));
}

std::string CheckoutPath(const std::string& relative) { return EngineTest::SourcePath(relative); }

std::shared_ptr<PaintingBrush> LoadContentBrush(const std::string& file) {
  PaintingBrushAssetResolver::Install();
  return PaintingBrushLoader::LoadFile(CheckoutPath("content/brushes/" + file));
}

bool ReadPng(const std::string& path, int& w, int& h, std::vector<Engine::Color32>& pixels) {
  auto text = Engine::Files::ReadText(path);
  if (!text) return false;
  Engine::ImageData image;
  std::string error;
  std::vector<uint8_t> bytes(text->begin(), text->end());
  // Anything but four channels is refused, because the pixels are copied as four bytes each. On
  // failure the outputs are left as they were.
  if (!Engine::PngCodec::Decode(bytes, image, error) || image.channels != 4) return false;
  w = image.width;
  h = image.height;
  pixels.resize(size_t(w) * size_t(h));
  std::memcpy(pixels.data(), image.pixels.data(), pixels.size() * 4);
  return true;
}

}  // namespace Marrowfen::Testing
