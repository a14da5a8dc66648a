#include "engine/assets/detail/worker_pool.h"

#include <algorithm>

#include "engine/core/background_thread.h"

namespace Engine::detail {

WorkerPool& WorkerPool::Get() {
  // Two workers: decodes are short and the CI machine may have two cores.
  static WorkerPool pool(2);
  return pool;
}

WorkerPool::WorkerPool(int threads) {
  if (!CanStartThreads()) return;  // jobs run as they are submitted
  for (int i = 0; i < std::max(1, threads); ++i) m_threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  // Workers empty the queue before they return, so this also waits for jobs still queued.
  for (auto& t : m_threads) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
  if (m_threads.empty()) {
    // No threads to hand it to: the job runs here; its result still comes
    // back through the completion queue, as from a worker.
    job();
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_wake.notify_one();
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

int WorkerPool::Busy() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_jobs.size()) + m_running;
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      if (m_jobs.empty()) return;  // stopping, nothing left
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
      // Counted under the same lock as the pop, so WaitIdle cannot see an empty queue while this
      // job has yet to start.
      ++m_running;
    }
    job();
    job = nullptr;  // its captures go before the pool reads as idle
    {
      std::lock_guard lock(m_mutex);
      --m_running;
      if (m_jobs.empty() && m_running == 0) m_idle.notify_all();
    }
  }
}

}  // namespace Engine::detail
