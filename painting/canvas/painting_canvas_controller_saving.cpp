// The canvas's saving half: where its files live, the stroke record it
// continues, and the save routine that reads the drawing back at the end of
// a frame and hands the files to the save worker.
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "painting/canvas/detail/save_worker.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_logic.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingCanvasController"};

namespace FernHall::Games::Painting {

namespace {
constexpr const char* kStoreFolder = "Store";
constexpr const char* kIconFolder = "Icons";
}  // namespace

// ---- saving ---------------------------------------------------------------

void PaintingCanvasController::CheckSnapshot() {
  RunPendingClear();
  if (!m_createSnapshot || !m_contextByLineId.empty() || !GetGameObject()->ActiveInHierarchy()) return;
  if (m_saveRoutine.IsRunning()) StopCoroutine(m_saveRoutine);
  m_saveRoutine = StartCoroutine(SaveRoutine());
}

std::optional<std::string> PaintingCanvasController::PathIn(const char* folder, const char* extension) const {
  const std::string base = Engine::Application::PersistentDataPath() + "/" + folder;
  auto path = Engine::Files::JoinInside(base, m_id + extension);
  MFN_ERR_FAIL_COND_V(
      !path || m_id.empty(), std::nullopt, kLog,
      "Canvas id '" + m_id + "' does not name a file inside " + folder + "; nothing is saved or loaded");
  Engine::Files::CreateDirectories(path->substr(0, path->find_last_of('/')));
  return path;
}

std::optional<std::string> PaintingCanvasController::PngPath() const { return PathIn(kStoreFolder, ".png"); }

std::optional<std::string> PaintingCanvasController::IconPath() const { return PathIn(kIconFolder, ".jpg"); }

std::optional<std::string> PaintingCanvasController::StrokesPath() const { return PathIn(kStoreFolder, ".strokes"); }

// Continues the page's record when its picture was saved with one; a fresh
// page starts a new one. Either way this visit is marked.
void PaintingCanvasController::LoadStrokeRecord() {
  m_record = PaintingStrokeRecord();
  if (!m_recording || !m_config->saveAndLoad()) return;
  auto png = PngPath();
  auto path = StrokesPath();
  if (png && path && Engine::Files::Exists(*png)) {
    // A picture saved without a record (before records were kept) quietly
    // gets none that reaches back; a damaged record is worth a line.
    std::string error = "it cannot be read";
    std::optional<std::vector<uint8_t>> bytes;
    const bool present = Engine::Files::Exists(*path);
    if (present) bytes = Engine::Files::ReadBytes(*path);
    if (!bytes || !m_record.Adopt(std::move(*bytes), error)) {
      if (present)
        kLog.Warning("Stroke record " + *path + " cannot be used (" + error +
                     "); the replay of this page starts from its saved picture");
      m_record.Add(PaintingStrokeRecord::EventType::Resume);
    }
  }
  m_record.AddVisit();
}

Engine::Routine PaintingCanvasController::SaveRoutine() {
  co_await Engine::WaitForEndOfFrame{};
  Engine::RenderTexture* rt = renderTexture();
  auto pngPath = PngPath();
  if (!rt || !pngPath) {
    m_createSnapshot = false;
    co_return;
  }
  // Lines are refused only while the pixels are read.
  m_finalSnapshotInProgress = true;
  Engine::RenderTexture* previous = Engine::RenderTexture::Active();
  Engine::RenderTexture::SetActive(rt);
  PrepareSaveTextures();
  m_tempTexture->ReadPixels(Engine::Rect(0, 0, float(rt->Width()), float(rt->Height())), 0, 0);
  m_tempTexture->Apply();

  auto job = std::make_shared<detail::SaveJob>();
  job->pngPath = *pngPath;
  if (m_recording) {
    if (auto strokesPath = StrokesPath()) {
      job->strokesPath = *strokesPath;
      job->strokes = m_record.Bytes();
    }
  }
  job->png.width = rt->Width();
  job->png.height = rt->Height();
  job->png.channels = 4;
  // The pixels of the last finished save are reused: a canvas-sized buffer
  // allocated here would be zeroed and faulted in during the frame.
  job->png.pixels = std::move(m_spareSavePixels);
  m_spareSavePixels = {};
  job->png.pixels.resize(size_t(rt->Width()) * size_t(rt->Height()) * 4);
  std::memcpy(job->png.pixels.data(), m_tempTexture->PixelData(), job->png.pixels.size());

  if (m_saveThumbnail && m_tempIconTexture) {
    if (auto iconPath = IconPath()) {
      const int w = m_tempIconTexture->Width(), h = m_tempIconTexture->Height();
      Engine::RenderTexture* small = Engine::RenderTexture::GetTemporary(w, h);
      Engine::Graphics::Blit(rt, small);
      Engine::RenderTexture::SetActive(small);
      m_tempIconTexture->ReadPixels(Engine::Rect(0, 0, float(w), float(h)), 0, 0);
      m_tempIconTexture->Apply();
      Engine::RenderTexture::ReleaseTemporary(small);
      job->iconPath = *iconPath;
      job->icon.width = w;
      job->icon.height = h;
      job->icon.channels = 3;
      job->icon.pixels.resize(size_t(w) * size_t(h) * 3);
      const Engine::Color32* src = m_tempIconTexture->PixelData();
      for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
        job->icon.pixels[i * 3 + 0] = src[i].r;
        job->icon.pixels[i * 3 + 1] = src[i].g;
        job->icon.pixels[i * 3 + 2] = src[i].b;
      }
    }
  }
  Engine::RenderTexture::SetActive(previous);
  m_finalSnapshotInProgress = false;
  m_createSnapshot = false;

  detail::SaveWorker::Submit(job);
  StartCoroutine(AwaitSaveJob(job));
}

// Raises Event_Saved (or logs the failure) once the files are on disk.
Engine::Routine PaintingCanvasController::AwaitSaveJob(std::shared_ptr<detail::SaveJob> job) {
  // A named awaiter: GCC 12 mishandles temporaries holding captures across a suspension.
  Engine::WaitUntil finished{[job] { return job->done.load(std::memory_order_acquire); }};
  if (!job->done.load(std::memory_order_acquire)) co_await finished;
  // The worker is finished with the job: its pixels serve the next save.
  if (m_spareSavePixels.empty()) m_spareSavePixels = std::move(job->png.pixels);
  if (job->superseded) co_return;  // a newer save of this canvas reports instead
  if (!job->ok) {
    kLog.Error("Saving the drawing failed: " + job->error);
    co_return;
  }
  Event_Saved.Raise(this, job->pngPath);
}

void PaintingCanvasController::WaitForPendingSaves() { detail::SaveWorker::WaitIdle(); }

}  // namespace FernHall::Games::Painting
