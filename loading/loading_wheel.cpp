#include "loading/loading_wheel.h"

#include "engine/core/transform.h"

namespace Fernhall::Loading {

// A negative turn about z is clockwise on screen (y up).
void LoadingWheel::Update() { GetTransform()->Rotate({0, 0, -_speed}); }

}  // namespace Fernhall::Loading
