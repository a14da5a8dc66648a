#include "engine/services/detail/gallery_writer.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/app.h"
#include "engine/core/background_thread.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "engine/image/png_codec.h"
#include "engine/services/detail/main_thread_calls.h"

// This file's log prefix: its lines are the gallery's.
static constexpr Engine::LogTag kLog{"GalleryService"};

namespace Engine::detail {

namespace {

// `path` itself when free, else "name (1).ext", "name (2).ext", ...
std::string FreeName(const std::string& path) {
  if (!Files::Exists(path)) return path;
  std::filesystem::path p(path);
  const std::string stem = p.stem().string(), ext = p.extension().string();
  for (int i = 1;; ++i) {
    std::string candidate = (p.parent_path() / (stem + " (" + std::to_string(i) + ")" + ext)).string();
    if (!Files::Exists(candidate)) return candidate;
  }
}

// Encodes and writes one picture; the path written, or empty when no folder took it.
std::string Write(GalleryWrite& job) {
  if (job.prepare) job.prepare(job.picture);
  const std::vector<uint8_t> png = PngCodec::Encode(job.picture);
  if (png.empty()) {
    kLog.Error("Cannot encode " + job.fileName + "; not saving");
    return {};
  }
  for (const std::string& folder : job.folders) {
    if (!Files::CreateDirectories(folder)) {
      kLog.Warning("Cannot create album folder " + folder);
      continue;
    }
    // The album folder is the game's own: a write a crash cut short leaves a temporary file there.
    for (const std::string& stale : Files::RemoveStaleTemporaries(folder, 0))
      kLog.Info("Removed the unfinished temporary file " + stale);
    const std::string path = FreeName(folder + "/" + job.fileName);
    std::string error;
    if (!Files::WriteAtomic(path, png, &error)) {
      kLog.Warning("Cannot write " + path + ": " + error);
      continue;
    }
    if (folder != job.folders.front())
      kLog.Warning("Kept " + job.fileName + " in " + folder + " instead of " + job.folders.front());
    return path;
  }
  kLog.Error("No copy of " + job.fileName + " could be written into any folder of the album '" + job.album + "'");
  return {};
}

class Writer {
 public:
  ~Writer() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();  // the queue is written first
  }
  void Submit(GalleryWrite job) {
    {
      std::unique_lock lock(m_mutex);
      m_queue.push_back(std::move(job));
      if (!CanStartThreads()) return Drain(lock);  // written now, on this thread
      if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
    }
    m_wake.notify_all();
  }
  void WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
  }
  bool Idle() {
    std::lock_guard lock(m_mutex);
    return m_queue.empty() && !m_busy;
  }

 private:
  void Loop() {
    LowerThisThreadsPriority();
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
      if (m_queue.empty()) return;  // stopping with nothing left
      Drain(lock);
    }
  }
  // Writes the queued pictures until none is left; `lock` holds m_mutex between them.
  void Drain(std::unique_lock<std::mutex>& lock) {
    while (!m_queue.empty()) {
      GalleryWrite job = std::move(m_queue.front());
      m_queue.pop_front();
      m_busy = true;
      lock.unlock();
      std::string path = Write(job);
      ServiceCalls::PostFromWorker([done = std::move(job.done), path = std::move(path)] {
        if (done) done(!path.empty(), path);
      });
      lock.lock();
      m_busy = false;
      if (m_queue.empty()) m_idle.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<GalleryWrite> m_queue;
  std::thread m_thread;
  bool m_busy = false, m_stop = false;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

// Pictures handed over whose outcome the main thread has not yet been told,
// and the engine run they belong to (main thread only).
int s_unanswered = 0;
int s_run = 0;

}  // namespace

void GalleryWriter::Submit(GalleryWrite write) {
  ServiceCalls::Install();
  // A reset of the engine (tests, shutdown) first lets the pictures handed
  // over be written, so none lands in a folder that is being removed.
  App::AddResetHook("GalleryWrites", [] {
    WaitIdle();
    s_unanswered = 0;
    ++s_run;  // answers still on their way belong to the run that ended
  });
  // A run that ends goes on until the callers have their answers (a replay
  // is kept beside its picture once the picture is written).
  App::AddPendingWork("GalleryWrites", [] { return s_unanswered > 0; });
  ++s_unanswered;
  write.done = [done = std::move(write.done), run = s_run](bool success, const std::string& path) {
    if (run != s_run) return;
    --s_unanswered;
    if (done) done(success, path);
  };
  TheWriter().Submit(std::move(write));
}

void GalleryWriter::WaitIdle() { TheWriter().WaitIdle(); }
bool GalleryWriter::Idle() { return TheWriter().Idle(); }

}  // namespace Engine::detail
