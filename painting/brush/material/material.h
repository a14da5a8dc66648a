#pragma once
// Materials and stamping: the material nodes, the material cache, the stamp
// mesh pool, the swatch renderer, and the resolver that gives brush files
// their materials and textures by address.
#include "painting/brush/material/brush_asset_resolver.h"
#include "painting/brush/material/material_filters.h"
#include "painting/brush/material/painting_filter_render_swatch.h"
#include "painting/brush/material/painting_material_cache.h"
#include "painting/brush/material/painting_mesh_pool.h"
#include "painting/brush/material/texture_name.h"
