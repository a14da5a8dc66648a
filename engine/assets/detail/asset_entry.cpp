/*
 * Hands one decode result from a worker to whichever of Take or WaitAndTake gets it first, with a
 * mutex guarding the result and both flags.
 */
#include "engine/assets/detail/asset_entry.h"

namespace Engine::detail {

void DecodeJob::Put(DecodeResult result) {
  {
    std::lock_guard lock(m_mutex);
    m_result = std::move(result);
    m_in = true;
  }
  m_ready.notify_all();
}

std::optional<DecodeResult> DecodeJob::Take() {
  std::lock_guard lock(m_mutex);
  if (!m_in || m_taken) return std::nullopt;
  m_taken = true;
  return std::move(m_result);
}

std::optional<DecodeResult> DecodeJob::WaitAndTake() {
  std::unique_lock lock(m_mutex);
  // The predicate covers spurious wakeups and a Put that came before the wait.
  m_ready.wait(lock, [this] { return m_in; });
  if (m_taken) return std::nullopt;
  m_taken = true;
  return std::move(m_result);
}

}  // namespace Engine::detail
