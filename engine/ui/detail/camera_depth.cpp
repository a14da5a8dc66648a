#include "engine/ui/detail/camera_depth.h"

#include "engine/render/render_texture.h"  // camera.h needs it complete
#include "engine/render/camera.h"

namespace Engine::detail {

float CameraDepth(const Camera* camera) { return camera ? camera->Depth() : 0; }

}  // namespace Engine::detail
