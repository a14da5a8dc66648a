/*
 * Lists and deletes the picture files of an album directly on disk in the calling thread, and
 * decodes single pictures on a loader thread. A load becomes a Job in a queue guarded by a mutex;
 * the thread reads and decodes the file, widens it to RGBA and shrinks it, then posts a call
 * through ServiceCalls. The texture is built inside that call, so the loader thread handles
 * nothing but plain pixels. The frame hook must be installed before a job is queued, because
 * posting from the worker does not install it.
 */
#include "engine/services/gallery_pictures.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/background_thread.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "engine/image/rgba_pixels.h"
#include "engine/render/texture2d.h"
#include "engine/services/detail/main_thread_calls.h"
#include "engine/services/gallery_service.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// The extension is compared in lower case, so "A.JPG" counts; hidden files and stale temporaries
// do not, which keeps half-written files out of the list.
bool IsPictureName(const std::string& name) {
  if (name.empty() || name[0] == '.' || Files::IsStaleTemporary(name)) return false;
  std::string ext = fs::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Box-filters RGBA pixels down by a whole factor so the longer side fits.
ImageData Shrink(const ImageData& rgba, int maxSize) {
  const int longer = std::max(rgba.width, rgba.height);
  // Pictures are never enlarged: one that already fits, or a limit of zero or less, comes back at
  // its own size.
  if (maxSize <= 0 || longer <= maxSize) return rgba;
  // Rounded up, or the result could exceed the limit: 1000 pixels into 300 gives 1299 / 300 = 4
  // and a side of 250, where plain division would give 3 and 333.
  const int f = (longer + maxSize - 1) / maxSize;
  ImageData out;
  out.width = std::max(1, rgba.width / f);
  out.height = std::max(1, rgba.height / f);
  out.channels = 4;
  out.pixels.resize(size_t(out.width) * size_t(out.height) * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (int dy = 0; dy < f; ++dy)
          for (int dx = 0; dx < f; ++dx)
            sum += rgba.pixels[(size_t(y * f + dy) * size_t(rgba.width) + size_t(x * f + dx)) * 4 + size_t(c)];
        out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum / uint32_t(f * f));
      }
  return out;
}

struct Job {
  std::string path;
  int maxSize = 0;
  GalleryPictures::Loaded done;
};

// One loader thread for the process, started on the first load.
class Loader {
 public:
  static Loader& Get() {
    static Loader loader;
    return loader;
  }
  void Submit(Job job) {
    // The answer still goes through the service calls, so the callback waits for a later frame
    // even without a thread.
    if (!CanStartThreads()) return Load(std::move(job));  // loaded now, on this thread
    std::lock_guard lock(m_mutex);
    // Started under the lock, so two submits cannot both find no thread and start one each.
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_jobs.push_back(std::move(job));
    m_wake.notify_all();
  }
  void WaitIdle() {
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, since the last job may still be decoding. On return the
    // answers are posted, but their callbacks may not have run yet.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
  }
  // Stopping goes before queued work: Run tests m_stop first, so waiting jobs are dropped without
  // an answer, while a decode under way is finished before the join returns.
  ~Loader() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
      m_wake.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop) return;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the pop, so WaitIdle never sees an empty queue with the job
        // not yet marked as running.
        m_busy = true;
      }
      // Runs with the lock released, so a submit does not wait for a decode.
      Load(std::move(job));
      {
        std::lock_guard lock(m_mutex);
        m_busy = false;
        if (m_jobs.empty()) m_idle.notify_all();
      }
    }
  }

  // Decodes the picture; the main thread gets it through the service calls.
  static void Load(Job job) {
    // Shared because std::function needs a copyable capture; copying the call then copies a
    // pointer and not the pixels.
    auto image = std::make_shared<ImageData>();
    std::string error;
    auto bytes = Files::ReadBytes(job.path, &error);
    bool ok = bytes && ImageDecoder::Decode(*bytes, *image, error);
    if (ok) {
      ImageData rgba;
      rgba.width = image->width;
      rgba.height = image->height;
      rgba.channels = 4;
      rgba.pixels.resize(size_t(rgba.width) * size_t(rgba.height) * 4);
      ExpandToRgba32(*image, reinterpret_cast<Color32*>(rgba.pixels.data()));
      *image = Shrink(rgba, job.maxSize);
    }
    detail::ServiceCalls::PostFromWorker([image, ok, error, done = std::move(job.done)] {
      if (!done) return;
      if (!ok) return done(nullptr, error);
      auto texture = std::make_shared<Texture2D>(image->width, image->height, TextureFormat::RGBA32, false);
      std::memcpy(static_cast<void*>(texture->PixelData()), image->pixels.data(), image->pixels.size());
      texture->SetWrapMode(TextureWrapMode::Clamp);
      texture->Apply();
      done(texture, {});
    });
  }

  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<Job> m_jobs;
  std::thread m_thread;
  bool m_busy = false, m_stop = false;
};

}  // namespace

std::vector<GalleryPicture> GalleryPictures::List(const std::string& album) {
  std::vector<GalleryPicture> pictures;
  // Every folder the album keeps pictures in: one kept elsewhere while the
  // pictures folder could not be written shows beside the others.
  for (const std::string& folder : GalleryService::AlbumFolders(album)) {
    std::error_code ec;
    // A folder that is missing or unreadable sets the error code and ends this loop, so it adds
    // nothing and the next folder is still read.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!IsPictureName(name) || !it->is_regular_file(ec)) continue;
      const auto time = fs::last_write_time(it->path(), ec);
      const int64_t seconds =
          ec ? 0 : std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
      pictures.push_back({it->path().string(), name, seconds});
    }
  }
  // Newest first; pictures of the same second by name, which holds their time to the millisecond.
  std::sort(pictures.begin(), pictures.end(), [](const GalleryPicture& a, const GalleryPicture& b) {
    return a.modified != b.modified ? a.modified > b.modified : a.fileName > b.fileName;
  });
  return pictures;
}

bool GalleryPictures::Delete(const std::string& album, const std::string& fileName) {
  const std::vector<std::string> folders = GalleryService::AlbumFolders(album);
  // The empty test comes first because front() needs an element. The slash test is separate
  // because "sub/a.png" stays inside the album yet is no plain name.
  if (folders.empty() || !Files::JoinInside(folders.front(), fileName) || fileName.find('/') != std::string::npos) {
    Log::Error("[GalleryPictures] Picture name '" + fileName + "' leaves the album " + album + "; not deleting");
    return false;
  }
  // The first folder of the album that holds a picture of that name.
  std::string path = folders.front() + "/" + fileName;
  for (const std::string& folder : folders)
    if (Files::Exists(folder + "/" + fileName)) {
      path = folder + "/" + fileName;
      break;
    }
  std::error_code ec;
  // remove returns false with no error code when the file is absent, so the log line tells that
  // case from a real failure.
  if (!fs::remove(path, ec)) {
    Log::Warning("[GalleryPictures] Picture " + path + " cannot be deleted (" +
                 (ec ? ec.message() : std::string("it is not there")) + ")");
    return false;
  }
  return true;
}

void GalleryPictures::Load(const std::string& path, int maxSize, Loaded done) {
  // Done here on the calling thread, as the worker's post only queues the answer and the hook is
  // what runs it.
  detail::ServiceCalls::Install();
  Loader::Get().Submit({path, maxSize, std::move(done)});
}

void GalleryPictures::WaitIdle() { Loader::Get().WaitIdle(); }

}  // namespace Engine
