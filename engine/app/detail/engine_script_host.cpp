/*
 * Turns a script's requests into engine calls and answers its questions from live engine state.
 * Pointer calls shift the script's game time onto the input clock before feeding one finger, while
 * lookups by name walk the loaded scenes afresh on every call, so no object pointer is kept
 * between frames. Pixel, size and screenshot requests read the same screen image and report
 * failure or zero until it has pixels. Log messages are collected through a sink for the host's
 * lifetime, under a mutex shared with the search.
 */
#include "engine/app/detail/engine_script_host.h"

#include "engine/app/detail/program_keys.h"
#include "engine/app/detail/web_page.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/image/png_codec.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine::detail {

namespace {
// Scripts drive one pointer, reported as the first touch like a mouse would be.
constexpr int kScriptFinger = 0;

// An inactive object ends the search of its whole subtree. A parent is tested before its children,
// so with duplicate names the outer one wins.
GameObject* FindIn(GameObject* go, const std::string& name) {
  if (!go->ActiveInHierarchy()) return nullptr;
  if (go->Name() == name) return go;
  Transform* t = go->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i)
    if (GameObject* found = FindIn(t->GetChild(i)->GetGameObject(), name)) return found;
  return nullptr;
}
}  // namespace

GameObject* FindActiveObject(const std::string& name) {
  for (Scene* scene : SceneManager::LoadedScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      if (GameObject* found = FindIn(root, name)) return found;
  return nullptr;
}

bool WriteScreenshot(const std::string& path, std::string& error) {
  RenderTexture& screen = Screen::Image();
  if (!screen.HasPixels()) {
    error = "the screen has no image yet";
    return false;
  }
  ImageData image;
  image.width = screen.Width();
  image.height = screen.Height();
  image.channels = 4;
  const auto* bytes = reinterpret_cast<const uint8_t*>(screen.PixelData());
  // Four bytes per pixel, copied out so that encoding works on its own buffer: 1920 x 1080 gives
  // 8,294,400 bytes. The cast comes first so the product is computed in size_t, not int.
  image.pixels.assign(bytes, bytes + size_t(image.width) * image.height * 4);
  std::vector<uint8_t> png = PngCodec::Encode(image);
  if (png.empty()) {
    error = "PNG encoding failed";
    return false;
  }
  if (!Files::WriteAtomic(path, png, &error)) return false;
  WebPagePostFile(path);  // in the browser, the test reading it is outside
  return true;
}

// Only messages logged after this point can be found by LogSeen.
EngineScriptHost::EngineScriptHost() {
  m_sinkId = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(e.message);
  });
}

// The sink's lambda holds this object's address, so it must be unregistered before the members go.
EngineScriptHost::~EngineScriptHost() { Log::RemoveSink(m_sinkId); }

namespace {
// A time of Now()'s clock (game seconds) on the frame clock that input reads.
double OnFrameClock(double time) { return Time::GetClock().Now() - (Time::TimeAsDouble() - time); }
}  // namespace

// The event keeps its age across the clocks: with game time 10.00, a time of 9.98 and a frame
// clock of 50.00, input gets 49.98.
void EngineScriptHost::PointerDown(Vector2 p, double time) {
  Input::FeedPointerDown(kScriptFinger, p, OnFrameClock(time));
}
void EngineScriptHost::PointerMove(Vector2 p, double time) {
  Input::FeedPointerMove(kScriptFinger, p, OnFrameClock(time));
}
void EngineScriptHost::PointerUp(Vector2 p, double time) { Input::FeedPointerUp(kScriptFinger, p, OnFrameClock(time)); }

std::optional<Vector2> EngineScriptHost::ScreenPositionOf(const std::string& name) {
  GameObject* go = FindActiveObject(name);
  if (!go) return std::nullopt;
  // UI elements: the centre of their rectangle, seen through their canvas.
  if (auto centre = Canvas::ScreenCentreOf(go)) return centre;
  // Scene objects: their collider's (or renderer's) centre through the main camera.
  Camera* cam = Camera::Main();
  // Without a main camera the first one listed stands in.
  if (!cam && !Camera::AllCameras().empty()) cam = Camera::AllCameras().front();
  if (!cam) return std::nullopt;
  // The object's own position serves when it has neither collider nor renderer.
  Vector3 world = go->GetTransform()->Position();
  if (auto* col = go->GetComponent<Collider2D>())
    world = col->GetBounds().center;
  else if (auto* r = go->GetComponent<Renderer>())
    world = r->GetBounds().center;
  return Vector2(cam->WorldToScreenPoint(world));
}

bool EngineScriptHost::ObjectExists(const std::string& name) { return FindActiveObject(name) != nullptr; }

bool EngineScriptHost::SceneActive(const std::string& name) {
  Scene* s = SceneManager::GetActiveScene();
  return s && s->Name() == name;
}

// Matches substrings in everything collected so far, so a message from long before the question
// still counts.
bool EngineScriptHost::LogSeen(const std::string& text) {
  std::lock_guard lock(m_mutex);
  for (const std::string& line : m_lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool EngineScriptHost::Screenshot(const std::string& path, std::string& error) { return WriteScreenshot(path, error); }
// Keys that PressProgramKey does not know are ignored without an error.
void EngineScriptHost::Key(const std::string& key) { PressProgramKey(key); }

std::optional<Color32> EngineScriptHost::Pixel(int x, int y) {
  RenderTexture& screen = Screen::Image();
  if (!screen.HasPixels() || x < 0 || y < 0 || x >= screen.Width() || y >= screen.Height()) return std::nullopt;
  return screen.Row(y)[x];
}

Vector2Int EngineScriptHost::ScreenSize() {
  RenderTexture& screen = Screen::Image();
  if (!screen.HasPixels()) return {0, 0};
  return {screen.Width(), screen.Height()};
}

double EngineScriptHost::Now() { return Time::TimeAsDouble(); }

}  // namespace Engine::detail
