#pragma once
// Threads that do work beside the frame (saving pictures, decoding assets,
// reading thumbnails) call this first: the thread then runs at a lower
// priority, so on a machine with few cores a frame is not kept waiting
// while a save or a decode runs, and the background work takes the time the
// frames leave (a paced game leaves most of it).
namespace Engine {

void LowerThisThreadsPriority();

}  // namespace Engine
