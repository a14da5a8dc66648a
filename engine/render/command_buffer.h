#pragma once
// CommandBuffer: a named list of recorded rendering commands, plain data a
// test can read. Executing a buffer replays it (Graphics::ExecuteCommandBuffer,
// ScriptableRenderContext::ExecuteCommandBuffer, or attached to a camera).
// Meshes, materials and targets are held weakly: a command whose object is
// gone is skipped when the buffer runs.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

namespace Engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// A render target: a render texture, or the target of the camera (or the
// active target) the buffer runs for.
struct RenderTargetIdentifier {
  bool cameraTarget = true;
  Ref<RenderTexture> texture;
  RenderTargetIdentifier() = default;
  RenderTargetIdentifier(RenderTexture* t);  // NOLINT: implicit like a handle
  static RenderTargetIdentifier CameraTarget() { return {}; }
};

enum class RenderCommandType { SetRenderTarget, SetViewProjection, DrawMesh, ClearRenderTarget, Blit };

struct RenderCommand {
  RenderCommandType type = RenderCommandType::DrawMesh;
  RenderTargetIdentifier target;   // SetRenderTarget, Blit destination
  Matrix4x4 view, projection;      // SetViewProjection
  Ref<Mesh> mesh;                  // DrawMesh
  Matrix4x4 matrix;                // DrawMesh: object to world
  Ref<Material> material;          // DrawMesh, Blit (may be none for Blit)
  int subMesh = 0;                 // DrawMesh
  int pass = -1;                   // DrawMesh, Blit: -1 = every pass
  bool clearDepth = false, clearColor = false;  // ClearRenderTarget
  Color color;                     // ClearRenderTarget
  Ref<Texture> source;             // Blit source
  // DrawMesh: when set, the draw paints only inside this world-space
  // rectangle (mapped through the view and projection it runs with, rounded
  // out to whole pixels). A clip that holds everything the draw can paint
  // changes none of its pixels; it only bounds what the draw touches.
  bool clipped = false;
  Rect clip;
};

class CommandBuffer : public Object {
 public:
  CommandBuffer() = default;
  explicit CommandBuffer(std::string name) { SetName(std::move(name)); }

  void SetRenderTarget(RenderTargetIdentifier target);
  void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
  void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMesh = 0, int pass = -1);
  // As DrawMesh, painting only inside the world rectangle `clip`.
  void DrawMeshClipped(Mesh* mesh, const Matrix4x4& matrix, Material* material, const Rect& clip);
  void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color);
  void Blit(Texture* source, RenderTargetIdentifier destination, Material* material = nullptr, int pass = -1);

  const std::vector<RenderCommand>& Commands() const { return m_commands; }
  int Count() const { return int(m_commands.size()); }
  // Drops the recorded commands, keeping capacity.
  void Clear() { m_commands.clear(); }
  // Drops the recorded commands `drop` holds for, keeping the others' order.
  template <typename Predicate>
  void EraseIf(Predicate drop) {
    std::erase_if(m_commands, drop);
  }
  // The buffer is unusable for recording after this; its commands are dropped.
  void Release();
  bool IsReleased() const { return m_released; }

 private:
  std::vector<RenderCommand> m_commands;
  bool m_released = false;
};

}  // namespace Engine
