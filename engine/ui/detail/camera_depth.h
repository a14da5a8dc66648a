#pragma once
// Depth of a camera for sorting hits of raycasters on different cameras.
namespace Engine {
class Camera;
namespace detail {
float CameraDepth(const Camera* camera);
}
}  // namespace Engine
