#pragma once
// Retained rendering of the screen. During a frame every draw into the
// screen (polygons with their shader and bindings, clears, same-size blits)
// is recorded instead of drawn. At the end of the frame the list is compared
// with the last frame's, in order: a pixel whose draws are the same draws in
// the same order, with the same texels under them, keeps its colour, so only
// the 64x64 tiles touched by draws that came, went, moved or changed are
// redrawn (each with every draw that covers it, clipped to it). A texture
// that changed in part (a canvas under a brush) dirties only where its
// changed texels show, for shaders that declare they sample only it
// (Shader::SamplesOnlyMainTexture); anything else dirties its whole bounds.
// Nothing is tracked by hand, so a new component that draws through
// Graphics is retained correctly as is.
//
// A view that moves by whole pixels (a panned map) moves the last picture
// instead: draws that are last frame's draws moved by the same whole pixels
// (within 1/64 of a pixel; they are put exactly there) give the same pixels
// moved, so the picture is moved and only the strips it uncovers (to the
// pixel) and what else changed are drawn. Under the screen overlays the
// cameras' picture is also kept apart (a layer of its own, on the tiles the
// overlays touch), so it can move under overlays that stay: only their
// tiles are drawn again, the rest of the screen moves with the picture.
// Vertices lie on the 1/256-pixel grid of the edges and
// spans restart every 64 columns from each polygon's own first column, so a
// pixel's colour depends neither on the region redrawn nor on where the
// polygon lies; shaders that read where they draw say so
// (Shader::DependsOnTargetPosition) and are never moved.
//
// Code that reaches the screen's pixels itself during a frame (a renderer
// writing spans, a callback reading a pixel) makes the recorder draw what it
// has at once and draw the rest of that frame directly, so it sees and
// changes exactly what it would without retention.
//
// Environment: MARROWFEN_RENDER_CHECK=1 redraws every frame in full as well
// and logs the first pixel where the two differ; MARROWFEN_RENDER_RETAINED=0
// redraws every frame in full.
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/detail/rasterizer.h"

namespace Engine {
class Mesh;
struct Matrix4x4;
class RenderTexture;
class Shader;
class Texture;
struct ShaderBindings;
}  // namespace Engine

namespace Engine::detail {

class RetainedRecorder {
 public:
  // The recorder of `target` while a frame is recorded into it, else nullptr.
  static RetainedRecorder* For(const Texture& target);
  // Someone reached the pixels of the recorded target (to read or write
  // them): it draws what was recorded so far and draws at once for the
  // rest of the frame; the next frame is drawn in full.
  static void PixelsReached(const Texture& texture);

  // Frame boundaries (the render system's frame).
  static void BeginFrame(RenderTexture& screen);
  static void EndFrame();
  // The cameras are drawn: what follows this frame are screen overlays.
  static void MarkOverlayStart();
  // Forgets the last frame: the next one is drawn in full.
  static void Reset();
  // Turns the full-redraw comparison (MARROWFEN_RENDER_CHECK) and retention
  // itself (MARROWFEN_RENDER_RETAINED) on or off from here on.
  static void SetChecking(bool check);
  static void SetEnabled(bool enabled);

  // `scissor`: the draw paints only there (none: anywhere).
  void RecordPolygons(const RasterPrimitives& polygons, const Shader& shader, const ShaderBindings& bindings,
                      const Scissor* scissor = nullptr);
  // A sub-mesh drawn through `objectToClip`. A draw the last frame recorded
  // from the same mesh version, matrix, shader, bindings and scissor takes
  // that frame's vertices and hashes (retained_memo.h); any other is
  // prepared and recorded as RecordPolygons does.
  void RecordMesh(const Mesh& mesh, int subMesh, const Matrix4x4& objectToClip, const Shader& shader,
                  const ShaderBindings& bindings, const Scissor* scissor = nullptr);
  void RecordFill(Color32 colour);
  // A same-size copy of `source` over the whole target; false when it cannot
  // be recorded (the caller copies at once).
  bool RecordCopy(const Texture& source);

  struct Stats {
    int64_t frames = 0;        // frames recorded
    int64_t fullRedraws = 0;   // frames drawn in full (first frame, resize, fallbacks)
    int64_t pixelsDrawn = 0;   // pixels of redrawn regions, summed over frames
    int64_t lastFramePixels = 0;
    int64_t mismatches = 0;    // checked frames that differed from a full redraw
    int64_t scrolledFrames = 0;  // frames that moved the last picture instead of redrawing it
    bool lastFrameScrolled = false;
    int64_t lastFrameSourced = 0;  // draws of the last frame blended from their kept sources
    int64_t lastFrameResampled = 0;  // pixels of the last frame resampled in one pass (retained_resample.h)
  };
  static const Stats& GetStats();
};

}  // namespace Engine::detail
