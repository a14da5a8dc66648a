/*
 * Runs recorded render commands one at a time against an ExecutionState that carries the current
 * target and matrices from one command to the next. Target and matrix commands only change that
 * state; draws and clears read it, while a blit names its own destination. So a command's effect
 * depends on those before it. Where the state is clipped, work that lands in the camera's target
 * is cut to the clip, and work on other targets is not.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/detail/draw.h"
#include "engine/render/detail/fill.h"
#include "engine/render/detail/retained.h"
#include "engine/render/detail/retained_frame.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"

namespace Engine::detail {

ExecutionState StateFor(RenderTexture* cameraTarget, const Matrix4x4& view, const Matrix4x4& projection, Camera* camera,
                        const RectInt* clip) {
  ExecutionState s;
  // Current and camera values start equal. Commands then change only the current ones, so a later
  // command can still return to the camera's target.
  s.cameraTarget = s.target = cameraTarget;
  s.cameraView = s.view = view;
  s.cameraProjection = s.projection = projection;
  s.camera = camera;
  if (clip) s.clipped = true, s.clip = *clip;
  return s;
}

namespace {

// The target pixels a world rectangle covers, rounded out by a pixel (the
// rectangle is a bound; a pixel more changes nothing it holds).
RectInt PixelsOf(const Rect& world, const Matrix4x4& worldToClip, int w, int h) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vector2 corner : {Vector2(world.xMin(), world.yMin()), Vector2(world.xMax(), world.yMin()),
                         Vector2(world.xMin(), world.yMax()), Vector2(world.xMax(), world.yMax())}) {
    Vector4 clip = worldToClip * Vector4(corner.x, corner.y, 0, 1);
    float invW = clip.w != 0 ? 1.0f / clip.w : 1.0f;
    // Clip -1..1 maps to 0..size: with w = 100, clip x of -1, 0 and 1 gives 0, 50 and 100.
    float px = (clip.x * invW + 1) * 0.5f * float(w), py = (clip.y * invW + 1) * 0.5f * float(h);
    x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  }
  // Clamped while still float, since converting an out-of-range float to int is undefined. The
  // margin keeps rectangles beyond the edge empty: at size 100, 300..400 becomes 100..102, then
  // 100..100 after the cut below.
  auto inside = [](float v, int size) { return int(std::clamp(v, -1.0f, float(size) + 1)); };
  int ix0 = inside(std::floor(x0), w) - 1, iy0 = inside(std::floor(y0), h) - 1;
  int ix1 = inside(std::ceil(x1), w) + 1, iy1 = inside(std::ceil(y1), h) + 1;
  ix0 = std::max(ix0, 0), iy0 = std::max(iy0, 0), ix1 = std::min(ix1, w), iy1 = std::min(iy1, h);
  return ix0 < ix1 && iy0 < iy1 ? RectInt(ix0, iy0, ix1 - ix0, iy1 - iy0) : RectInt();
}

// The camera's clip when the state draws into the camera's target, else null.
const RectInt* CameraClip(const ExecutionState& s, const RenderTexture* target) {
  return s.clipped && target == s.cameraTarget ? &s.clip : nullptr;
}

}  // namespace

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
      // Skips just this command; the state is untouched and the list goes on.
      if (!mesh || !material || !s.target) return;
      RenderView view{s.target, s.view, s.projection, s.camera};
      if (c.clipped) {
        view.scissored = true;
        // Uses the matrices current at this point, so an earlier SetViewProjection moves the
        // scissor along with the mesh.
        view.scissor = PixelsOf(c.clip, s.projection * s.view, s.target->Width(), s.target->Height());
      }
      if (const RectInt* clip = CameraClip(s, s.target)) {
        // With both limits present only their overlap may be drawn; replacing one by the other
        // would let pixels outside it through.
        view.scissor = view.scissored ? Intersect(view.scissor, *clip) : *clip;
        view.scissored = true;
      }
      Graphics::DrawMesh(*mesh, c.matrix, *material, view, c.subMesh, c.pass);
      break;
    }
    case RenderCommandType::ClearRenderTarget:
      if (c.clearColor && s.target && s.target->Create()) {
        if (const RectInt* clip = CameraClip(s, s.target)) {
          // FillRect marks the pixels it fills as changed, so this path leaves before the
          // MarkChanged below.
          FillRect(*s.target, *clip, Color32(c.color));
          break;
        }
        // A target with a recorder gets the clear recorded instead of written to its pixels here.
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
      if (const RectInt* clip = CameraClip(s, dst))
        BlitClipped(src, *dst, c.material.Get(), *clip);
      else
        Graphics::Blit(src, dst, c.material.Get(), c.pass);
      break;
    }
  }
}

// The state is taken by value: changes carry through this list and end with it, leaving the
// caller's copy as it was.
void ExecuteAll(const std::vector<RenderCommand>& commands, ExecutionState state) {
  for (const RenderCommand& c : commands) ExecuteCommand(c, state);
}

}  // namespace Engine::detail
