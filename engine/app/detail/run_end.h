#pragma once
// How a run ends, whichever way it is asked to (a script's quit, a closed
// window, SIGTERM): nothing the child made is lost.
namespace Engine::detail {

// Frames run at most at the end of a run; one second at 60 frames a second
// is far more than a line and its save need.
constexpr int kFinishFrames = 60;

// Lifts every pointer still down, runs frames until no work is pending
// (open lines end and their saves are queued), then resets the engine,
// which lets every queued save finish. Returns the frames it ran.
int FinishRun();

// SIGTERM, SIGINT and SIGHUP ask the frame loop to quit (App::Quit), so the
// run ends through FinishRun instead of dying mid-frame.
void InstallQuitSignals();

}  // namespace Engine::detail
