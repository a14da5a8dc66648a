#pragma once
// The loader's worker threads: a fixed pool that runs file reads and
// decodes. Started on first use, stopped and joined at exit. Where the
// program may start no threads (CanStartThreads), Submit runs each job itself.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::detail {

class WorkerPool {
 public:
  static WorkerPool& Get();
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> job);
  // Blocks until every submitted job has finished.
  void WaitIdle();
  // Jobs queued or running.
  int Busy() const;

 private:
  void Run();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<std::function<void()>> m_jobs;
  int m_running = 0;
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};

}  // namespace Engine::detail
