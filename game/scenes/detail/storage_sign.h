#pragma once
// The sign that tells a grown-up the game cannot write where it keeps
// things: its data folder (the paintings, the profile) or the album the
// pictures go to (a read-only disk, a file or a broken link in the way).
// Shown on the title screen and in the grown-ups area, so the child does
// not paint for nothing unnoticed.
#include <string>
#include <vector>

#include "game/scenes/detail/scene_kit.h"

namespace MFN::Scenes {

// One line per folder that cannot be written, naming it and why; empty
// when both can be. Each problem is also logged, once a run.
std::vector<std::string> StorageProblems();

// The sign ("StorageSign") under `ui` at `element`, with the problems'
// lines; nothing (none) when there are none.
Engine::GameObject* AddStorageSign(const Kit::Ui& ui, const Kit::Element& element);

}  // namespace MFN::Scenes
