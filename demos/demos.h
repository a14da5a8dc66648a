#pragma once
// The demo scenes: small scenes that show one part of the system at work
// ("EngineDemo": the engine alone; "CanvasDemo": the painting canvases with
// a brush and the bucket). The program registers them beside the game's
// scenes, so `--scene EngineDemo` or `--scene CanvasDemo` runs one; the game
// never loads them.
namespace Demos {

// Registers every demo scene (once).
void Register();

}  // namespace Demos
