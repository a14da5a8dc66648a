/*
 * Adds the material nodes and the swatch renderer to the node registry, pairing each class with
 * two strings: its own class name and a slash-separated path.
 */
#include "painting/brush/material/material_nodes.h"

#include "painting/brush/graph/node_registry.h"
#include "painting/brush/material/material_filters.h"
#include "painting/brush/material/painting_filter_render_swatch.h"

namespace FernHall::Games::Painting::Tools {

// Both using directives are needed: the renderer sits directly in Filters, while the other nodes
// sit in the nested MaterialFilter namespace. A new node of either kind needs its own Register
// call here.
void RegisterMaterialPaintingNodes(PaintingNodeRegistry& r) {
  using namespace Filters;
  using namespace Filters::MaterialFilter;
  r.Register<PaintingFilterSetMaterial>("PaintingFilterSetMaterial", "Material/SetMaterial");
  r.Register<PaintingFilterSetMaterialIgnoreRegions>("PaintingFilterSetMaterialIgnoreRegions",
                                                     "Material/SetMaterialIgnoreRegions");
  r.Register<PaintingFilterSyncTextureRatioWithCanvas>("PaintingFilterSyncTextureRatioWithCanvas",
                                                       "Material/SyncTextureRatioWithCanvas");
  r.Register<PaintingFilterSyncTextureRatioWithLineConfig>("PaintingFilterSyncTextureRatioWithLineConfig",
                                                           "Material/SyncTextureRatioWithLineConfig");
  r.Register<PaintingFilterBindMainTexToLineConfig>("PaintingFilterBindMainTexToLineConfig",
                                                    "Material/BindMainTexToLineConfig");
  r.Register<PaintingFilterBindTileTexToLineConfig>("PaintingFilterBindTileTexToLineConfig",
                                                    "Material/BindTileTexToLineConfig");
  r.Register<PaintingFilterBindStartingPicture>("PaintingFilterBindStartingPicture", "Material/BindStartingPicture");
  // The one entry whose path starts with Renderer instead of Material. It draws with the material
  // that the nodes above prepare, and a point that has none is not drawn.
  r.Register<PaintingFilterRenderSwatchWithCB>("PaintingFilterRenderSwatchWithCB", "Renderer/Render-CommandBuffer");
}

}  // namespace FernHall::Games::Painting::Tools
