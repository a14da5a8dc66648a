/*
 * Runs batches of indexed tasks on one process-wide pool of threads, built on first use, with the
 * calling thread taking its share. A batch is published under the mutex with a new generation
 * number; the woken workers and the caller then claim indices from one atomic counter until it
 * passes the count. The pool has room for one batch, so calls that use the workers must not
 * overlap or nest.
 */
#include "engine/render/detail/tile_workers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/background_thread.h"

namespace Engine::detail {

namespace {

class Pool {
 public:
  explicit Pool(int threads) : m_threads(threads < 1 ? 1 : threads) {
    // Starts at 1 because the calling thread also draws: Pool(4) creates three workers.
    for (int i = 1; i < m_threads; ++i) m_workers.emplace_back([this] { Work(); });
  }
  ~Pool() {
    {
      // The flag changes under the mutex so a worker that has just tested it cannot fall asleep
      // and miss the wake-up.
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (auto& t : m_workers) t.join();
  }
  int Threads() const { return m_threads; }
  int64_t TasksRunByWorkers() const { return m_byWorkers.load(std::memory_order_relaxed); }

  void Run(int count, const std::function<void(int)>& task) {
    if (m_threads == 1 || count <= 1) {
      for (int i = 0; i < count; ++i) task(i);
      return;
    }
    {
      std::lock_guard lock(m_mutex);
      m_task = &task;
      m_count = count;
      m_next = 0;
      // Each worker checks in once per batch, even if it finds no index left. Waiting for that
      // keeps `task` alive while in use and stops a late worker from claiming indices of the next
      // batch.
      m_busy = int(m_workers.size());
      ++m_generation;
    }
    m_wake.notify_all();
    Drain(task, count);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_task = nullptr;
  }

 private:
  void Drain(const std::function<void(int)>& task, int count, bool worker = false) {
    for (int i = m_next.fetch_add(1); i < count; i = m_next.fetch_add(1)) {
      task(i);
      if (worker) m_byWorkers.fetch_add(1, std::memory_order_relaxed);
    }
  }
  void Work() {
    uint64_t seen = 0;
    for (;;) {
      const std::function<void(int)>* task;
      int count;
      {
        std::unique_lock lock(m_mutex);
        // A batch posted before this thread first waits is still noticed, because its generation
        // already differs from `seen`.
        m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
        if (m_stop) return;
        seen = m_generation;
        task = m_task;
        count = m_count;
      }
      Drain(*task, count, /*worker=*/true);
      {
        std::lock_guard lock(m_mutex);
        if (--m_busy == 0) m_done.notify_one();
      }
    }
  }

  int m_threads;
  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  const std::function<void(int)>* m_task = nullptr;
  int m_count = 0;
  std::atomic<int> m_next{0};
  std::atomic<int64_t> m_byWorkers{0};
  int m_busy = 0;
  uint64_t m_generation = 0;
  bool m_stop = false;
};

int DefaultThreads() {
  if (!CanStartThreads()) return 1;
  if (const char* env = std::getenv("MARROWFEN_RENDER_THREADS")) {
    int n = std::atoi(env);
    if (n >= 1) return n;
  }
#ifndef __EMSCRIPTEN__
  // The cores this process may run on (taskset narrows them), not all the machine's.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : int(hw);
}

std::unique_ptr<Pool>& ThePool() {
  static std::unique_ptr<Pool> pool;
  return pool;
}

Pool& Get() {
  auto& pool = ThePool();
  if (!pool) pool = std::make_unique<Pool>(DefaultThreads());
  return *pool;
}

}  // namespace

int RenderThreadCount() { return Get().Threads(); }

void SetRenderThreadCount(int threads) {
  if (threads < 1 || !CanStartThreads()) threads = 1;
  if (ThePool() && ThePool()->Threads() == threads) return;
  // The new pool starts before the old one is joined and destroyed, and its count of worker tasks
  // restarts at zero.
  ThePool() = std::make_unique<Pool>(threads);
}

void ParallelFor(int count, const std::function<void(int)>& task) { Get().Run(count, task); }

int64_t TasksRunByRenderWorkers() { return ThePool() ? ThePool()->TasksRunByWorkers() : 0; }

}  // namespace Engine::detail
