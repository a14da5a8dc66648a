#pragma once
// The canvas demo scene "CanvasDemo": the test page's two canvases on a
// painting logic with a screen camera and the painting input, the marker
// brush, the bucket (fill processors) and a few colours as UI buttons ("Tool-Brush", "Tool-Bucket",
// "Colour-Red", "Colour-Green", "Colour-Blue", "Colour-Yellow"). Canvases
// save to "Store/TestPage-<index>.png" with icons and reload on the next
// run. Logs "[CanvasDemo] Page ready" once the page is built and
// "[CanvasDemo] Saved <path>" after every save, for scripts to wait on.
namespace Demos {

class CanvasDemo {
 public:
  static constexpr const char* kName = "CanvasDemo";
  static constexpr const char* kPageAddress = "Pages/TestPage";
  // Registers the scene builder under kName (once).
  static void Register();
};

}  // namespace Demos
