#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/detail/draw.h"
#include "engine/render/detail/retained.h"

namespace Engine::detail {

ExecutionState StateFor(RenderTexture* cameraTarget, const Matrix4x4& view, const Matrix4x4& projection,
                        Camera* camera) {
  ExecutionState s;
  s.cameraTarget = s.target = cameraTarget;
  s.cameraView = s.view = view;
  s.cameraProjection = s.projection = projection;
  s.camera = camera;
  return s;
}

void ExecuteCommand(const RenderCommand& c, ExecutionState& s) {
  switch (c.type) {
    case RenderCommandType::SetRenderTarget:
      if (c.target.cameraTarget) {
        s.target = s.cameraTarget;
      } else if (RenderTexture* t = c.target.texture.Get()) {
        t->Create();
        s.target = t;
      } else {
        s.target = nullptr;  // the texture is gone: later draws go nowhere
      }
      break;
    case RenderCommandType::SetViewProjection:
      s.view = c.view;
      s.projection = c.projection;
      break;
    case RenderCommandType::DrawMesh: {
      Mesh* mesh = c.mesh.Get();
      Material* material = c.material.Get();
      if (!mesh || !material || !s.target) return;
      RenderView view{s.target, s.view, s.projection, s.camera};
      Graphics::DrawMesh(*mesh, c.matrix, *material, view, c.subMesh, c.pass);
      break;
    }
    case RenderCommandType::ClearRenderTarget:
      if (c.clearColor && s.target && s.target->Create()) {
        if (auto* recorder = RetainedRecorder::For(*s.target)) {
          recorder->RecordFill(Color32(c.color));
          break;
        }
        std::fill(s.target->PixelData(), s.target->PixelData() + size_t(s.target->Width()) * s.target->Height(),
                  Color32(c.color));
        s.target->MarkChanged();
      }
      break;
    case RenderCommandType::Blit: {
      RenderTexture* dst = c.target.cameraTarget ? s.cameraTarget : c.target.texture.Get();
      Texture* src = c.source.Get();
      if (!dst || !src) return;
      Graphics::Blit(src, dst, c.material.Get(), c.pass);
      break;
    }
  }
}

void ExecuteAll(const std::vector<RenderCommand>& commands, ExecutionState state) {
  for (const RenderCommand& c : commands) ExecuteCommand(c, state);
}

}  // namespace Engine::detail
