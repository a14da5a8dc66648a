#pragma once
// Internal drawing entry points shared by Graphics, renderers and command
// execution.
#include "engine/math/matrix.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_view.h"

namespace Engine {
class Material;
class Mesh;
class Texture;
}  // namespace Engine

namespace Engine::detail {

// Graphics::DrawMesh with "_MainTex" bound to `mainTexture` for this draw only
// (sprites and blits share one material across many textures).
void DrawMeshWithMainTexture(const Mesh& mesh, const Matrix4x4& matrix, const Material& material,
                             const RenderView& view, int subMesh, const Texture* mainTexture);

// Graphics::Blit into only the destination pixels of `clip`; the others keep
// what they held, and those inside come out as a whole blit writes them.
void BlitClipped(const Texture* source, RenderTexture& destination, Material* material, const RectInt& clip);

// Where a command buffer runs: what "camera target" means, and the current state.
struct ExecutionState {
  RenderTexture* cameraTarget = nullptr;
  Matrix4x4 cameraView, cameraProjection;
  RenderTexture* target = nullptr;
  Matrix4x4 view, projection;
  Camera* camera = nullptr;
  // A clipped camera render: draws, clears and blits into the camera target
  // touch only these of its pixels (draws into other targets are whole).
  bool clipped = false;
  RectInt clip;
};

ExecutionState StateFor(RenderTexture* cameraTarget, const Matrix4x4& view, const Matrix4x4& projection, Camera* camera,
                        const RectInt* clip = nullptr);
void ExecuteCommand(const RenderCommand& command, ExecutionState& state);
void ExecuteAll(const std::vector<RenderCommand>& commands, ExecutionState state);

}  // namespace Engine::detail
