/*
 * Replays how a saved picture was painted: it rebuilds the page on a separate stage, lets one
 * stroke replay per canvas paint it again, and copies the result into a texture shown through a
 * sprite. Play checks the picture and starts loading its page; LateUpdate waits for that load,
 * builds the stage, then advances and draws frame by frame, and stops a while after the last
 * stroke. DrawFrame renders into m_target and copies only changed pixels into m_frame. A picture
 * whose page cannot be loaded or built is marked as not replayable in m_known, so later calls to
 * HasReplay can refuse it without trying again.
 */
#include "game/painting/painting_picture_replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/assets/asset_loader.h"
#include "engine/core/frame_costs.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "game/painting/painting_page_config.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_layer_drawing.h"
#include "painting/canvas/painting_logic.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingPictureReplay"};

namespace MFN::Painting {

using FernHall::Games::Painting::PaintingCanvasController;
using FernHall::Games::Painting::PaintingReplayLink;
using FernHall::Games::Painting::PaintingStrokeReplay;

namespace {

// Walks the whole subtree, because each object carries its own layer and the replay camera draws
// only c_layer.
void SetLayerBelow(Engine::GameObject* go, int layer) {
  go->SetLayer(layer);
  Engine::Transform* t = go->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) SetLayerBelow(t->GetChild(i)->GetGameObject(), layer);
}

}  // namespace

PaintingPictureReplay::PaintingPictureReplay() = default;
PaintingPictureReplay::~PaintingPictureReplay() = default;

std::optional<std::vector<PaintingStrokeReplay>> PaintingPictureReplay::LoadRecords(const PaintingReplayLink& link) {
  // Entry i belongs to link.canvases[i]; BuildPage relies on this pairing when it starts the
  // replays. One record that does not load rejects the whole picture.
  std::vector<PaintingStrokeReplay> replays(link.canvases.size());
  for (size_t i = 0; i < link.canvases.size(); ++i)
    if (!replays[i].Load(link.canvases[i].strokes, link.canvases[i].strokesPath)) return std::nullopt;
  return replays;
}

bool PaintingPictureReplay::HasReplay(const std::string& path) {
  const int64_t bytes = PaintingReplayLink::FileBytes(path);
  // The answer is kept with the link file's size and used again while that size is unchanged. This
  // spares loading every stroke record on each question, and a negative answer is kept as well.
  if (auto it = m_known.find(path); it != m_known.end() && it->second.bytes == bytes) return it->second.replayable;
  bool replayable = false;
  if (auto link = PaintingReplayLink::Load(path)) replayable = LoadRecords(*link).has_value();
  m_known[path] = {bytes, replayable};
  return replayable;
}

bool PaintingPictureReplay::Play(const std::string& path) {
  // Comes before the checks, so a replay under way ends even when the new picture turns out to
  // have none.
  Stop();
  if (!HasReplay(path)) return false;
  auto link = PaintingReplayLink::Load(path);
  auto replays = link ? LoadRecords(*link) : std::nullopt;
  if (!replays) {  // changed since it was checked
    // HasReplay has just written this entry with the current file size, so the refusal holds until
    // the size changes.
    m_known[path].replayable = false;
    return false;
  }
  PaintingPageConfig::RegisterAssetType();
  m_pageLoad = Engine::AssetLoader::LoadAssetsAsync<PaintingPageConfig>(link->page);
  if (!m_pageLoad.IsValid()) {
    kLog.Warning("Page " + link->page + " of picture " + path + " cannot be loaded; it shows without a replay");
    m_known[path].replayable = false;
    return false;
  }
  // Set only after every way to fail has been passed. LateUpdate takes a present m_link as the
  // sign that a replay is under way.
  m_link = std::move(link);
  m_replays = std::move(*replays);
  m_path = path;
  m_built = false;
  m_skip = false;
  m_endShown = 0;
  return true;
}

void PaintingPictureReplay::SkipToEnd() {
  if (!m_link) return;
  if (!m_built) {
    m_skip = true;  // as soon as the page is there
    return;
  }
  if (Finished()) return;
  // Plays what is left of each replay and draws once. LateUpdate then finds the replay finished
  // and begins counting the time the end is shown.
  for (PaintingStrokeReplay& replay : m_replays) replay.PlayAll();
  DrawFrame();
}

void PaintingPictureReplay::Stop() {
  // Drops the stage and the page load, then the data and the viewer's texture. With nothing
  // playing this has no effect, so Play and OnDestroy call it without checking.
  DropPage();
  m_link.reset();
  m_replays.clear();
  m_frameSprite.reset();
  m_frame.reset();
}

void PaintingPictureReplay::Forget(const std::string& path) {
  if (m_path == path) Stop();
  // Dropped along with the file, so a picture saved later under the same path is checked afresh
  // even if its link has the same size.
  m_known.erase(path);
  PaintingReplayLink::Remove(path);
}

float PaintingPictureReplay::Progress() const {
  if (!m_link || !m_built) return 0;
  float sum = 0;
  for (const PaintingStrokeReplay& replay : m_replays) sum += replay.Progress();
  // The plain mean over the canvases, whatever their lengths: one at 1.0 and one at 0.5 give 0.75.
  return m_replays.empty() ? 1 : sum / float(m_replays.size());
}

std::vector<PaintingCanvasController*> PaintingPictureReplay::Canvases() const {
  std::vector<PaintingCanvasController*> canvases;
  // Canvases whose object is gone are left out, so the result can be shorter than m_canvases.
  for (const auto& ref : m_canvases)
    if (PaintingCanvasController* canvas = ref.Get()) canvases.push_back(canvas);
  return canvases;
}

bool PaintingPictureReplay::Finished() const {
  // The replays are loaded in Play but started only in BuildPage, so before that they are not
  // asked whether they are done.
  if (!m_built) return false;
  return std::all_of(m_replays.begin(), m_replays.end(), [](const PaintingStrokeReplay& r) { return r.Done(); });
}

void PaintingPictureReplay::LateUpdate() {
  if (!m_link) return;
  if (!m_built) {
    // The page is still loading; the next frame asks again.
    if (!m_pageLoad.IsDone()) return;
    const auto& pages = m_pageLoad.Result();
    const bool built = !pages.empty() && pages.front() && BuildPage(*pages.front());
    if (!built) {
      if (pages.empty() || !pages.front())
        kLog.Warning("Page " + m_link->page + " of picture " + m_path + " cannot be loaded (" +
                     m_pageLoad.OperationException() + "); it shows without a replay");
      m_known[m_path].replayable = false;
      Stop();
      return;
    }
    // Has to be set before SkipToEnd, which would otherwise only note the wish again and return.
    m_built = true;
    if (m_skip) SkipToEnd();
    // BuildPage has already drawn the first frame, so the strokes start moving on the next update.
    return;
  }
  if (Finished()) {
    // Unscaled time, here and in Advance below, keeps the replay running at its own pace whatever
    // the game's time scale is.
    m_endShown += Engine::Time::UnscaledDeltaTime();
    if (m_endShown >= c_endSeconds) Stop();
    return;
  }
  for (PaintingStrokeReplay& replay : m_replays) replay.Advance(Engine::Time::UnscaledDeltaTime(), m_speed);
  DrawFrame();
}

// The page's canvases at the positions their strokes were recorded at, each
// on a painting logic of its own that no camera drives (its replay runs
// its passes), and a camera that frames exactly the page.
bool PaintingPictureReplay::BuildPage(const PaintingPageConfig& page) {
  Engine::GameObject* stage = Engine::GameObject::Create("Picture Replay");
  // Stored at once, so that when a check below fails, Stop can find the half-built stage and
  // destroy it.
  m_stage = stage;
  // The bounds start inside out, at the far ends of the float range, so the first canvas sets all
  // four.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (size_t i = 0; i < m_link->canvases.size(); ++i) {
    const PaintingReplayLink::Canvas& linked = m_link->canvases[i];
    // The index comes from the saved link, while the page is loaded as it is now and may have
    // fewer canvases.
    if (linked.index < 0 || linked.index >= int(page.canvases().size())) {
      kLog.Warning("Replay of picture " + m_path + " names canvas " + std::to_string(linked.index) + " of page " +
                   m_link->page + ", which has " + std::to_string(page.canvases().size()));
      return false;
    }
    Engine::GameObject* holder = Engine::GameObject::Create("Replay Page " + linked.id, stage->GetTransform());
    auto* logic = holder->AddComponent<FernHall::Games::Painting::PaintingLogic>();
    logic->SetEnabled(false);
    Engine::GameObject* go = Engine::GameObject::Create("Replay Canvas " + linked.id, holder->GetTransform());
    go->GetTransform()->SetPosition({linked.position.x, linked.position.y, 0});
    auto* canvas = go->AddComponent<PaintingCanvasController>();
    // Switched off before Init and the first stroke, so the replayed strokes are not recorded
    // again.
    canvas->SetRecording(false);
    // A copy, so that turning saving and loading off for the replay leaves the loaded page's own
    // entry unchanged.
    FernHall::Games::Painting::PaintingPageCanvas entry = page.canvases()[size_t(linked.index)];
    entry.SetSaveAndLoad(false);
    canvas->Init(logic, &entry, linked.id, linked.index);
    if (!canvas->IsInitialised()) {
      kLog.Warning("Canvas " + std::to_string(linked.index) + " of page " + m_link->page + " cannot be built");
      return false;
    }
    logic->AddCanvas(canvas);
    m_canvases.push_back(canvas);
    m_replays[i].Start(*logic, *canvas, m_brushes, m_stickers);
    const Engine::Vector2 c = canvas->position();
    // Positions are canvas centres, so half the size goes to each side: a canvas at x 3 with width
    // 4 spans 1 to 5.
    x0 = std::min(x0, c.x - canvas->canvasWidth() / 2);
    x1 = std::max(x1, c.x + canvas->canvasWidth() / 2);
    y0 = std::min(y0, c.y - canvas->canvasHeight() / 2);
    y1 = std::max(y1, c.y + canvas->canvasHeight() / 2);
  }
  // As many pixels as the viewer shows the page with, up to twice its own
  // (sharp line art on a big screen), within the frame's limits.
  std::string error;
  // The scale is the screen height over 768, held between 1 and 2: a height of 600 gives 1, 1080
  // gives about 1.41 and 2160 gives 2.
  const auto size = PaintingReplayLink::FrameSize(
      {x1 - x0, y1 - y0}, std::clamp(float(Engine::Screen::Height()) / 768.0f, 1.0f, 2.0f), error);
  if (!size) {
    kLog.Warning("Replay of picture " + m_path + " cannot be played (" + error + "); it shows without a replay");
    return false;
  }
  const auto [w, h] = *size;
  Engine::GameObject* eye = Engine::GameObject::Create("Replay Camera", stage->GetTransform());
  eye->GetTransform()->SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, -10});
  auto* camera = eye->AddComponent<Engine::Camera>();
  camera->SetEnabled(false);  // drawn here, once the replay has moved on
  // The orthographic size is half the visible height. A page 8 wide and 6 high gets size 3 and
  // aspect 1.33, which fits its bounds exactly.
  camera->SetOrthographicSize((y1 - y0) / 2);
  camera->SetAspect((x1 - x0) / (y1 - y0));
  camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(m_paper);
  camera->SetCullingMask(1 << c_layer);
  m_target = std::make_unique<Engine::RenderTexture>(w, h);
  // Makes the next DrawFrame render and copy the whole frame, as the new texture holds nothing of
  // this page yet.
  m_frameShown = false;
  m_frame = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGBA32, false);
  if (!m_target->Create() || !m_frame->HasPixels()) {  // the texture logged why
    kLog.Warning("Replay of picture " + m_path + " has no frame to play in; it shows without a replay");
    return false;
  }
  camera->SetTargetTexture(m_target.get());
  m_camera = camera;
  // Done after the canvases and the camera exist, since objects added later would keep their own
  // layer and stay out of the picture.
  SetLayerBelow(stage, c_layer);

  m_frameSprite = Engine::Sprite::Create(m_frame, Engine::Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, 1);
  float duration = 0;
  for (const PaintingStrokeReplay& replay : m_replays) duration = std::max(duration, replay.Duration());
  // The canvases play side by side, so the longest one sets the duration. The speed is c_speed or,
  // for long recordings, higher: a duration of twice c_longestSeconds gives at least 2.
  m_speed = std::max(c_speed, duration / c_longestSeconds);
  DrawFrame();
  return true;
}

Engine::RectInt PaintingPictureReplay::ChangedPixels(const Engine::Texture& drawn, const Engine::Texture& shown,
                                                     const Engine::RectInt& within) {
  // The area is clipped to the drawn texture only, so the shown one must be at least as large.
  // DrawFrame meets this because both are created with the same size.
  const int left = std::max(within.x, 0), right = std::min(within.xMax(), drawn.Width());
  const int bottom = std::max(within.y, 0), top = std::min(within.yMax(), drawn.Height());
  // Starts as an inside-out box. If no row differs, x0 stays at or beyond x1 and the result is the
  // empty rectangle.
  int x0 = right, x1 = left, y0 = top, y1 = bottom;
  for (int y = bottom; y < top && left < right; ++y) {
    const Engine::Color32* a = drawn.Row(y);
    const Engine::Color32* b = shown.Row(y);
    // Equal rows are skipped in one comparison. It also guarantees that some pixel in the row
    // differs, which is what stops the two scans below; they check no bounds of their own.
    if (std::memcmp(a + left, b + left, size_t(right - left) * sizeof(Engine::Color32)) == 0) continue;
    // For example, with columns 10 to 19 in range and pixels 12 and 15 differing, first ends at 12
    // and last at 15, so the row adds columns 12 up to but not including 16.
    int first = left, last = right - 1;
    while (a[first] == b[first]) ++first;
    while (a[last] == b[last]) --last;
    x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
    // Rows are visited in rising order, so the latest differing row always gives the upper edge.
    y0 = std::min(y0, y), y1 = y + 1;
  }
  return x0 < x1 ? Engine::RectInt(x0, y0, x1 - x0, y1 - y0) : Engine::RectInt(0, 0, 0, 0);
}

// The frame's pixels that can show what the strokes changed since the last
// frame: each canvas's changed texels, where its drawing layer shows them,
// through the camera. Only the drawings change while a replay plays (the
// page, its outlines and the camera stay where they are).
Engine::RectInt PaintingPictureReplay::TouchedPixels() {
  Engine::Camera* camera = m_camera.Get();
  const int w = m_target->Width(), h = m_target->Height();
  // One box is grown over all canvases, so changes on two distant canvases also take in the pixels
  // between them.
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  m_seenVersions.resize(m_canvases.size(), 0);
  for (size_t i = 0; i < m_canvases.size(); ++i) {
    PaintingCanvasController* canvas = m_canvases[i].Get();
    FernHall::Games::Painting::PaintingLayerDrawing* layer = canvas ? canvas->layerDrawing() : nullptr;
    Engine::RenderTexture* drawing = layer ? layer->renderTexture() : nullptr;
    if (!drawing) continue;
    const Engine::RectInt texels = drawing->ChangedSince(m_seenVersions[i]);
    // Asking uses the changes up: the next call reports only what came after this version. A
    // caller must therefore draw the returned area or the change is missed.
    m_seenVersions[i] = drawing->ContentVersion();
    const Engine::Rect world = layer->WorldRectOfTexels(texels);
    if (world.width <= 0 || world.height <= 0) continue;
    // Rounded out by a pixel: the corners' mapping is a float apart from the rasterizer's.
    const Engine::Vector3 a = camera->WorldToScreenPoint({world.xMin(), world.yMin(), 0});
    const Engine::Vector3 b = camera->WorldToScreenPoint({world.xMax(), world.yMax(), 0});
    x0 = std::min(x0, int(std::floor(std::min(a.x, b.x))) - 1);
    y0 = std::min(y0, int(std::floor(std::min(a.y, b.y))) - 1);
    x1 = std::max(x1, int(std::ceil(std::max(a.x, b.x))) + 1);
    y1 = std::max(y1, int(std::ceil(std::max(a.y, b.y))) + 1);
  }
  // Clipped to the frame. Changes wholly outside it leave a box with no extent, reported as empty.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
  return x0 < x1 && y0 < y1 ? Engine::RectInt(x0, y0, x1 - x0, y1 - y0) : Engine::RectInt(0, 0, 0, 0);
}

// The first frame is drawn whole; after it only the pixels the strokes
// touched are drawn again, and of those only the ones that changed are
// copied into the viewer's texture and marked changed, so the screen
// redraws only the part of the viewer's picture under them.
void PaintingPictureReplay::DrawFrame() {
  Engine::Camera* camera = m_camera.Get();
  if (!camera || !m_target || !m_frame) return;
  const Engine::RectInt whole(0, 0, m_frame->Width(), m_frame->Height());
  Engine::RectInt changed = whole;
  {
    Engine::FrameCosts::Scope cost("replay: page drawn");
    if (!m_frameShown) {
      // Clearing makes every canvas count from version 0. The returned area is ignored because the
      // whole frame is rendered, but the call is needed so the next frame starts from the versions
      // drawn here.
      m_seenVersions.clear();
      TouchedPixels();  // takes the drawings' versions
      camera->Render();
    } else {
      changed = TouchedPixels();
      if (changed.width <= 0 || changed.height <= 0) return;
      camera->RenderClipped(changed);
    }
  }
  Engine::FrameCosts::Scope cost("replay: changed pixels copied");
  // The rendered area can be larger than what really differs, so it is narrowed against the pixels
  // shown so far. The first frame skips this and copies everything.
  if (m_frameShown) changed = ChangedPixels(*m_target, *m_frame, changed);
  m_frameShown = true;
  if (changed.width <= 0 || changed.height <= 0) return;
  // ReadPixels takes its pixels from the active render texture, so m_target is made active for the
  // copy and the former one is put back afterwards.
  Engine::RenderTexture* previous = Engine::RenderTexture::Active();
  Engine::RenderTexture::SetActive(m_target.get());
  m_frame->ReadPixels(Engine::Rect(float(changed.x), float(changed.y), float(changed.width), float(changed.height)),
                      changed.x, changed.y, false);
  m_frame->MarkChanged(changed);
  Engine::RenderTexture::SetActive(previous);
}

void PaintingPictureReplay::DropPage() {
  // Out of sight at once; gone at the end of the frame.
  if (Engine::GameObject* stage = m_stage.Get()) {
    // The camera on this stage holds a plain pointer to m_target, so the stage is switched off
    // before the target is released below.
    stage->SetActive(false);
    Engine::GameObject::Destroy(stage);
  }
  m_stage = {};
  m_canvases.clear();
  m_seenVersions.clear();
  m_camera = {};
  m_target.reset();
  m_built = false;
  // The page asset is held for as long as its stage stands. A load still pending when the replay
  // is stopped is given up here too.
  if (m_pageLoad.IsValid()) Engine::AssetLoader::Release(m_pageLoad);
  m_pageLoad = {};
}

void PaintingPictureReplay::OnDestroy() { Stop(); }

}  // namespace MFN::Painting
