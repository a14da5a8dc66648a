#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/services/detail/main_thread_calls.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using Engine::detail::ServiceCalls;

class ServiceCallsTest : public EngineTest {};

// A picture loader's thread hands its results back while the frame loop drains the queue:
// every call must run once, on the main thread, and none may be lost to a race.
TEST_F(ServiceCallsTest, CallsPostedFromWorkersWhileFramesRunAllRunOnceOnTheMainThread) {
  ServiceCalls::Install();
  constexpr int kWorkers = 4, kCallsEach = 5000;
  const std::thread::id main = std::this_thread::get_id();
  int ran = 0, offMain = 0;
  std::atomic<int> running{kWorkers};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&] {
      for (int i = 0; i < kCallsEach; ++i)
        ServiceCalls::PostFromWorker([&] {
          ++ran;
          if (std::this_thread::get_id() != main) ++offMain;
        });
      --running;
    });
  while (running > 0) Frames(1);
  for (auto& worker : workers) worker.join();
  Frames(1);
  EXPECT_EQ(ran, kWorkers * kCallsEach);
  EXPECT_EQ(offMain, 0);
}

}  // namespace
}  // namespace Marrowfen::Testing
