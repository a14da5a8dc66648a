/*
 * Registers both demo scenes through one call.
 */
#include "demos/demos.h"

#include "demos/canvas_demo.h"
#include "demos/engine_demo.h"

namespace Demos {

void Register() {
  EngineDemo::Register();
  CanvasDemo::Register();
}

}  // namespace Demos
