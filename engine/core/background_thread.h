#pragma once
// Threads whose work no frame waits for (saving pictures) call this first:
// the thread then runs at a lower priority, so on a machine with few cores a
// frame is not kept waiting while a save encodes, and the save takes the time
// the frames leave (a paced game leaves most of it). Threads whose results
// the game waits for (asset decodes, thumbnails) keep their priority: behind
// other busy programs they would arrive late.
namespace Engine {

void LowerThisThreadsPriority();

// Whether this program may start threads: always on the desktop; in a browser
// only on a cross-origin isolated page, the one kind whose Web Workers may
// share the program's memory. Where it may not, every worker's job runs on
// the thread that hands it over (the page's thread), in the same order.
bool CanStartThreads();

}  // namespace Engine
