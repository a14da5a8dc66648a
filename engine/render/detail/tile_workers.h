#pragma once
// The render workers: a small pool of threads, sized to the machine, that
// draw the tiles of a retained frame side by side. Each tile is drawn whole
// by one thread, with the same spans it would have alone, so the result is
// byte-identical to one thread. MARROWFEN_RENDER_THREADS sets the number of
// threads drawing (1: the calling thread only); where the program may start
// no threads (a browser page that is not cross-origin isolated) it is 1.
#include <cstdint>
#include <functional>

namespace Engine::detail {

// Threads that draw, the calling thread included; at least 1.
int RenderThreadCount();
void SetRenderThreadCount(int threads);

// Runs task(i) for every i in [0, count) on the workers and the calling
// thread; returns when all have run.
void ParallelFor(int count, const std::function<void(int)>& task);

// Tasks the worker threads (not the calling thread) have run so far, of the
// pool drawing now: shows that the tiles are shared out.
int64_t TasksRunByRenderWorkers();

}  // namespace Engine::detail
