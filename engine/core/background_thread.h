#pragma once
// Threads whose work no frame waits for (saving pictures) call this first:
// the thread then runs at a lower priority, so on a machine with few cores a
// frame is not kept waiting while a save encodes, and the save takes the time
// the frames leave (a paced game leaves most of it). Threads whose results
// the game waits for (asset decodes, thumbnails) keep their priority: behind
// other busy programs they would arrive late.
namespace Engine {

void LowerThisThreadsPriority();

}  // namespace Engine
