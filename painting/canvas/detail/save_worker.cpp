#include "painting/canvas/detail/save_worker.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/app.h"
#include "engine/core/background_thread.h"
#include "engine/core/files.h"
#include "engine/image/jpeg_codec.h"
#include "engine/image/png_codec.h"

namespace FernHall::Games::Painting::detail {

namespace {

// The codec's fast settings (level 1, SUB filter, run-length matching) stay
// within 1.3x of libpng's default size on painted canvases at a fraction of
// its time.
constexpr Engine::PngEncodeOptions kPngOptions{};
constexpr int kIconQuality = 100;

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }
  void Submit(std::shared_ptr<SaveJob> job) {
    {
      std::unique_lock lock(m_mutex);
      auto same =
          job->pngPath.empty() ? m_queue.end() : std::find_if(m_queue.begin(), m_queue.end(), [&](const auto& queued) {
            return queued->pngPath == job->pngPath;
          });
      if (same != m_queue.end()) {
        // The newer state of the canvas is saved where the older waited.
        (*same)->superseded = true;
        (*same)->done.store(true, std::memory_order_release);
        *same = std::move(job);
      } else {
        m_queue.push_back(std::move(job));
      }
      if (!Engine::CanStartThreads()) return Drain(lock);  // saved now, on this thread
      if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
    }
    m_wake.notify_all();
  }
  void WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return (m_queue.empty() || m_held) && !m_busy; });
  }
  size_t QueuedJobs() {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
  }
  size_t QueuedBytes() {
    std::lock_guard lock(m_mutex);
    size_t bytes = 0;
    for (const auto& job : m_queue) {
      bytes += job->png.pixels.size() + job->icon.pixels.size() + job->strokes.size();
      for (const auto& file : job->files) bytes += file.second.size();
    }
    return bytes;
  }
  void Hold(bool held) {
    {
      std::unique_lock lock(m_mutex);
      m_held = held;
      if (!Engine::CanStartThreads()) Drain(lock);
    }
    m_wake.notify_all();
    m_idle.notify_all();
  }

 private:
  void Loop() {
    Engine::LowerThisThreadsPriority();
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || (!m_queue.empty() && !m_held); });
      if (m_queue.empty() || (m_stop && m_held)) return;  // stopping with nothing left, or held
      Drain(lock);
    }
  }
  // Saves the queued jobs until none is left or they are held; `lock` holds
  // m_mutex between jobs.
  void Drain(std::unique_lock<std::mutex>& lock) {
    while (!m_queue.empty() && !m_held) {
      auto job = std::move(m_queue.front());
      m_queue.pop_front();
      m_busy = true;
      lock.unlock();
      SaveWorker::Run(*job);
      job->done.store(true, std::memory_order_release);
      lock.lock();
      m_busy = false;
      if (m_queue.empty()) m_idle.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<std::shared_ptr<SaveJob>> m_queue;
  std::thread m_thread;
  bool m_busy = false;
  bool m_stop = false;
  bool m_held = false;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

bool Write(SaveJob& job, const std::string& path, const std::vector<uint8_t>& bytes, const char* what) {
  std::string reason;
  if (bytes.empty())
    reason = std::string("the ") + what + " could not be encoded";
  else if (Engine::Files::WriteAtomic(path, bytes, &reason))
    return true;
  if (job.ok) job.error = path + ": " + reason;
  job.ok = false;
  return false;
}

void WriteAll(SaveJob& job) {
  if (!job.pngPath.empty()) {
    // The icon stands for the saved picture: without the PNG it would show a picture that is not there.
    if (!Write(job, job.pngPath, Engine::PngCodec::Encode(job.png, kPngOptions), "PNG")) return;
    if (!job.icon.Empty() && !job.iconPath.empty())
      Write(job, job.iconPath, Engine::JpegCodec::Encode(job.icon, kIconQuality), "icon");
    if (!job.strokesPath.empty()) Write(job, job.strokesPath, job.strokes, "stroke record");
  }
  for (const auto& [path, bytes] : job.files)
    if (!Write(job, path, bytes, "file")) return;
}

}  // namespace

void SaveWorker::Run(SaveJob& job) {
  WriteAll(job);
  if (job.written) job.written(job);
}

Engine::PngEncodeOptions SaveWorker::PngOptions() { return kPngOptions; }

void SaveWorker::Submit(std::shared_ptr<SaveJob> job) {
  // A reset of the engine (tests, shutdown) first lets queued saves finish,
  // so no write lands in a folder that is being removed.
  // A hold (tests) ends with the engine's reset, so it cannot outlast its test.
  Engine::App::AddResetHook("PaintingCanvasSaves", [] {
    Hold(false);
    WaitIdle();
  });
  TheWorker().Submit(std::move(job));
}

void SaveWorker::WaitIdle() { TheWorker().WaitIdle(); }
size_t SaveWorker::QueuedJobs() { return TheWorker().QueuedJobs(); }
size_t SaveWorker::QueuedBytes() { return TheWorker().QueuedBytes(); }
void SaveWorker::Hold(bool held) { TheWorker().Hold(held); }

}  // namespace FernHall::Games::Painting::detail
