#pragma once
// The material nodes of the brush graph: they choose the material each
// not yet stamped point is drawn with (a cached copy, shared by every point,
// line and canvas that resolve to the same pair, so the last write wins for
// all of them) and bind the line's textures to it.
#include "engine/core/object.h"
#include "painting/brush/asset_reference.h"
#include "painting/brush/filters/point_type_filter.h"
#include "painting/brush/material/texture_name.h"

namespace Engine {
class Material;
class Texture2D;
}  // namespace Engine

namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter {

// Region painting (the line's paintRegions on a page with a region picture)
// draws with RegionMaterial bound to the region picture; otherwise with
// DefaultMaterial bound to the page's mask (which may be absent).
class PaintingFilterSetMaterial : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterSetMaterial>& s);
  AssetReference<Engine::Material> DefaultMaterial;
  AssetReference<Engine::Material> RegionMaterial;
  bool ForceUpdateMaterial = false;  // kept for brush files; nothing reads it

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
  // Scratch of the last run: the node serves every line, so nothing here
  // carries over from one run to the next.
  bool _resetMaterial = false;
  bool _hasAlphaMask = false;
  bool _hasRegionTexture = false;
  bool _isPaintingRegions = false;
  Engine::Ref<Engine::Texture2D> _targetTexture;
  Engine::Ref<Engine::Material> _material;
  Engine::Ref<Engine::Material> _targetMaterial;
};

// As SetMaterial, but any page with a region picture paints by region,
// whatever the line's paintRegions says.
class PaintingFilterSetMaterialIgnoreRegions : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterSetMaterialIgnoreRegions>& s);
  AssetReference<Engine::Material> DefaultMaterial;
  AssetReference<Engine::Material> RegionMaterial;
  bool ForceUpdateMaterial = false;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
  bool _hasRegionTexture = false;
  Engine::Ref<Engine::Texture2D> _targetTexture;
  Engine::Ref<Engine::Material> _material;
  Engine::Ref<Engine::Material> _targetMaterial;
};

// Tiles the named texture so one texel is one canvas pixel, divided by the
// given scales.
class PaintingFilterSyncTextureRatioWithCanvas : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterSyncTextureRatioWithCanvas>& s);
  TextureName TextureNameInShader = TextureName::Main;
  float HorizontalScale = 1;
  float VerticalScale = 1;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// As above, divided by the line's scale on both axes.
class PaintingFilterSyncTextureRatioWithLineConfig : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterSyncTextureRatioWithLineConfig>& s);
  TextureName TextureNameInShader = TextureName::Main;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Binds the line's texture as the material's "_MainTex".
class PaintingFilterBindMainTexToLineConfig : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindMainTexToLineConfig>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Binds the line's texture as the material's "_TileTex".
class PaintingFilterBindTileTexToLineConfig : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindTileTexToLineConfig>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Binds the canvas's starting picture (its paper or initial drawing) as the
// material's "_StartTex", the picture the eraser paints back.
class PaintingFilterBindStartingPicture : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindStartingPicture>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter
