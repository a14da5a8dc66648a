#pragma once
// Graphics: immediate drawing into render targets. Every call draws at once
// into the given target (or the active one: RenderTexture::Active(), the
// screen when none is active).
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/render/render_view.h"

namespace Engine {

class CommandBuffer;
class Material;
class Mesh;
class RenderTexture;
class Texture;

class Graphics {
 public:
  // Copies `source` into `destination` (nullptr: the screen), scaled to fill
  // it, bilinear (point when both have the same size). Replaces the pixels.
  static void Blit(const Texture* source, RenderTexture* destination);
  // Draws a full-target quad with `material`, its "_MainTex" set to `source`
  // for the draw (the material's own texture is restored afterwards).
  static void Blit(Texture* source, RenderTexture* destination, Material* material, int pass = -1);
  // The scaling of Blit between sizes, on bare pixels (rows of `sw` and `dw`
  // pixels, one after another): it touches no engine object, so a save
  // thread may scale a picture with the same bytes as a Blit would.
  static void Resample(const Color32* src, int sw, int sh, Color32* dst, int dw, int dh);

  // Fills the active target (GL-style clear); depth is not stored.
  static void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color);

  // Draws the sub-mesh's triangles transformed by `matrix` into view.target.
  static void DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, const RenderView& view,
                       int subMesh = 0, int pass = -1);

  // Replays a buffer now: it starts on the active target with a pixel-space
  // view; "camera target" commands mean the active target.
  static void ExecuteCommandBuffer(const CommandBuffer& buffer);
  // Replays a buffer now as part of a draw into `view` (a renderer's): it
  // starts on view.target with view's matrices and camera, and "camera
  // target" commands mean view.target.
  static void ExecuteCommandBuffer(const CommandBuffer& buffer, const RenderView& view);

  // The active target as a texture (the screen image when none is active).
  static RenderTexture& ActiveTarget();
};

}  // namespace Engine
