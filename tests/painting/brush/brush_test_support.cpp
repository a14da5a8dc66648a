/*
 * Loads brush graphs for the tests and records what they would draw. Brush text passes through
 * LoadBrushText, which registers the recording node, puts it in place of the swatch renderer and
 * hands the result to the normal loader. During a pass the recorder turns finished points into
 * stamps and temporary ones into previews, and Recorder finds that node again so that a test can
 * read them.
 */
#include "tests/painting/brush/brush_test_support.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/files.h"

namespace Marrowfen::Testing {

using namespace Tools;

namespace {
// Copies the values, so a stamp stays valid after its point node has gone back to the pool.
Stamp StampOf(const PaintingPoint& p) {
  return {p.Position, p.Offset, p.Size, p.Scale, p.Rotation, p.PointColor.Color()};
}
}  // namespace

bool PaintingFilterRecordPoints::FilterBody(PaintingBrushContext& context) {
  ++passes;
  previews.clear();
  // Marks where this pass's stamps begin. Only that tail is reversed below, so stamps of earlier
  // passes keep their order.
  std::size_t firstNew = stamps.size();
  for (PointNode* n = context.Points().Last(); n; n = n->Previous()) {
    PaintingPoint& p = n->Value();
    if (p.IsBasePoint) continue;
    if (p.Status == PaintingPointStatus::ReadyToApply) {
      stamps.push_back(StampOf(p));
      // Without this mark a point that stays in the list would be recorded again in the next pass.
      p.Status = PaintingPointStatus::CopiedToCanvas;
    } else if (p.Status == PaintingPointStatus::Temporary) {
      previews.push_back(StampOf(p));
    }
  }
  // Walked newest first; kept oldest first.
  std::reverse(stamps.begin() + static_cast<std::ptrdiff_t>(firstNew), stamps.end());
  std::reverse(previews.begin(), previews.end());
  return true;
}

void RegisterTestNodes() {
  // Registers once per process, so each loader call can ask for it without a second registration.
  static bool done = false;
  if (done) return;
  done = true;
  PaintingNodeRegistry::Instance().Register<PaintingFilterRecordPoints>("PaintingFilterRecordPoints",
                                                                       "Renderer/RecordPoints");
}

std::shared_ptr<PaintingBrush> LoadBrushText(std::string text, const std::string& name) {
  RegisterTestNodes();
  // The quotes are part of the search, so only a complete type name matches. The replacement
  // doesn't contain the searched text, which is why the loop ends.
  const std::string renderer = "\"PaintingFilterRenderSwatchWithCB\"";
  for (auto at = text.find(renderer); at != std::string::npos; at = text.find(renderer))
    text.replace(at, renderer.size(), "\"PaintingFilterRecordPoints\"");
  return PaintingBrushLoader::LoadText(text, name);
}

std::string CheckoutPath(const std::string& relative) {
  // Without the variable, paths are taken from the current directory.
  const char* root = std::getenv("MARROWFEN_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

std::shared_ptr<PaintingBrush> LoadContentBrush(const std::string& file) {
  auto text = Engine::Files::ReadText(CheckoutPath("content/brushes/" + file));
  if (!text) return nullptr;
  return LoadBrushText(*text, file);
}

PaintingFilterRecordPoints* Recorder(PaintingBrush& brush) {
  for (auto& n : brush.Filters)
    if (auto* r = dynamic_cast<PaintingFilterRecordPoints*>(n.get())) return r;
  return nullptr;
}

}  // namespace Marrowfen::Testing
