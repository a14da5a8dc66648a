#pragma once
// Makes sure the process-wide stamp mesh pool exists before the first
// render pass (the painting logic touches it on creation). The pool belongs
// to the brush engine's material code; until it is part of the build this
// does nothing.
namespace FernHall::Games::Painting::detail {

void EnsureMeshPool();

}  // namespace FernHall::Games::Painting::detail
