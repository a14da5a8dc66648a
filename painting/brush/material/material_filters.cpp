/*
 * Chooses the material for a line's unstamped points and then adjusts the textures on it. The two
 * SetMaterial nodes pick a source material and a page texture, ask PaintingMaterialCache for the
 * material of that pair and store the result on the points. The other nodes read the material back
 * from each point, so they have an effect only after one has been set. They write to the material
 * and not to the point, so a change reaches every point that holds the same material.
 */
#include "painting/brush/material/material_filters.h"

#include "engine/render/material.h"
#include "engine/render/texture2d.h"
#include "painting/brush/material/painting_material_cache.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter {

using Utils::PaintingMaterialCache;

namespace {

// Overwrites whatever material a point had, and stores null as readily as a material; the texture
// nodes below then skip such points.
void SetPointMaterials(PaintingBrushContext& context, PaintingPointType pointType, Engine::Material* material) {
  context.ForEachUncopiedToCanvasPoint(pointType, [material](PaintingPoint& p) { p.Material = material; });
}

// Scale of `name` so one texel covers width / divisorX by height / divisorY
// canvas units; a point without a material or without that texture is skipped.
void SyncRatio(PaintingBrushContext& context, PaintingPointType pointType, TextureName name, float divisorX,
               float divisorY) {
  // Canvas size and property name are the same for the whole pass, so they are read once, before
  // the loop over the points.
  const float w = context.Canvas()->canvasWidth(), h = context.Canvas()->canvasHeight();
  const char* property = ShaderPropertyName(name);
  context.ForEachUncopiedToCanvasPoint(pointType, [&](PaintingPoint& p) {
    Engine::Material* m = p.Material.Get();
    Engine::Texture* t = m ? m->GetTexture(property) : nullptr;
    // The size test keeps a texture with no width or height out of the divisions below.
    if (!t || t->Width() <= 0 || t->Height() <= 0) return;
    // The scale is a repeat count: a 1024-wide canvas, a 256-wide texture and a divisor of 2 give
    // 1024 / 256 / 2 = 2 repeats, half as many as a divisor of 1. The divisors are not checked, so
    // they must not be zero.
    m->SetTextureScale(property, {w / float(t->Width()) / divisorX, h / float(t->Height()) / divisorY});
  });
}

// Only points without a material are skipped. A line that has no texture still reaches SetTexture,
// with null.
void BindLineTexture(PaintingBrushContext& context, PaintingPointType pointType, const char* property) {
  Engine::Texture2D* texture = context.LineConfig().texture.Get();
  context.ForEachUncopiedToCanvasPoint(pointType, [&](PaintingPoint& p) {
    if (Engine::Material* m = p.Material.Get()) m->SetTexture(property, texture);
  });
}

}  // namespace

void PaintingFilterSetMaterial::Describe(NodeSchema<PaintingFilterSetMaterial>& s) {
  DescribePointType(s);
  s.Setting("DefaultMaterial", &PaintingFilterSetMaterial::DefaultMaterial)
      .Setting("RegionMaterial", &PaintingFilterSetMaterial::RegionMaterial)
      .Setting("ForceUpdateMaterial", &PaintingFilterSetMaterial::ForceUpdateMaterial);
}

bool PaintingFilterSetMaterial::FilterBody(PaintingBrushContext& context) {
  Engine::Texture2D* region = context.Canvas()->regionTexture();
  _hasRegionTexture = region != nullptr;
  // A line that asks for regions on a page without a region picture falls back to the default
  // material and the mask.
  _isPaintingRegions = context.LineConfig().paintRegions && _hasRegionTexture;
  _targetMaterial = _isPaintingRegions ? RegionMaterial.Get() : DefaultMaterial.Get();
  _targetTexture = _isPaintingRegions ? region : context.Canvas()->maskTexture();
  // Material and texture must both come from the same branch before this call, because together
  // they decide which cached material comes back.
  _material = PaintingMaterialCache::GetMaterial(context, _targetMaterial.Get(), _targetTexture.Get());
  SetPointMaterials(context, PointType, _material.Get());
  return true;
}

void PaintingFilterSetMaterialIgnoreRegions::Describe(NodeSchema<PaintingFilterSetMaterialIgnoreRegions>& s) {
  DescribePointType(s);
  s.Setting("DefaultMaterial", &PaintingFilterSetMaterialIgnoreRegions::DefaultMaterial)
      .Setting("RegionMaterial", &PaintingFilterSetMaterialIgnoreRegions::RegionMaterial)
      .Setting("ForceUpdateMaterial", &PaintingFilterSetMaterialIgnoreRegions::ForceUpdateMaterial);
}

bool PaintingFilterSetMaterialIgnoreRegions::FilterBody(PaintingBrushContext& context) {
  Engine::Texture2D* region = context.Canvas()->regionTexture();
  _hasRegionTexture = region != nullptr;
  // The region picture alone decides here, so a line with paintRegions off still gets
  // RegionMaterial when the page has one.
  _targetMaterial = _hasRegionTexture ? RegionMaterial.Get() : DefaultMaterial.Get();
  _targetTexture = _hasRegionTexture ? region : context.Canvas()->maskTexture();
  _material = PaintingMaterialCache::GetMaterial(context, _targetMaterial.Get(), _targetTexture.Get());
  SetPointMaterials(context, PointType, _material.Get());
  return true;
}

void PaintingFilterSyncTextureRatioWithCanvas::Describe(NodeSchema<PaintingFilterSyncTextureRatioWithCanvas>& s) {
  DescribePointType(s);
  s.Setting("TextureNameInShader", &PaintingFilterSyncTextureRatioWithCanvas::TextureNameInShader)
      .Setting("HorizontalScale", &PaintingFilterSyncTextureRatioWithCanvas::HorizontalScale)
      .Setting("VerticalScale", &PaintingFilterSyncTextureRatioWithCanvas::VerticalScale);
}

bool PaintingFilterSyncTextureRatioWithCanvas::FilterBody(PaintingBrushContext& context) {
  SyncRatio(context, PointType, TextureNameInShader, HorizontalScale, VerticalScale);
  return true;
}

void PaintingFilterSyncTextureRatioWithLineConfig::Describe(
    NodeSchema<PaintingFilterSyncTextureRatioWithLineConfig>& s) {
  DescribePointType(s);
  s.Setting("TextureNameInShader", &PaintingFilterSyncTextureRatioWithLineConfig::TextureNameInShader);
}

bool PaintingFilterSyncTextureRatioWithLineConfig::FilterBody(PaintingBrushContext& context) {
  const float scale = context.LineConfig().scale;
  // One value divides both axes, so the pattern keeps its proportions: going from scale 1 to 2
  // halves the repeats and doubles the size of each tile.
  SyncRatio(context, PointType, TextureNameInShader, scale, scale);
  return true;
}

void PaintingFilterBindMainTexToLineConfig::Describe(NodeSchema<PaintingFilterBindMainTexToLineConfig>& s) {
  DescribePointType(s);
}

bool PaintingFilterBindMainTexToLineConfig::FilterBody(PaintingBrushContext& context) {
  BindLineTexture(context, PointType, "_MainTex");
  return true;
}

void PaintingFilterBindTileTexToLineConfig::Describe(NodeSchema<PaintingFilterBindTileTexToLineConfig>& s) {
  DescribePointType(s);
}

bool PaintingFilterBindTileTexToLineConfig::FilterBody(PaintingBrushContext& context) {
  BindLineTexture(context, PointType, "_TileTex");
  return true;
}

void PaintingFilterBindStartingPicture::Describe(NodeSchema<PaintingFilterBindStartingPicture>& s) {
  DescribePointType(s);
}

// The erase shaders read their target pixel from this texture, so it has to be bound after the
// material is set and before the stamp is drawn.
bool PaintingFilterBindStartingPicture::FilterBody(PaintingBrushContext& context) {
  Engine::Texture2D* picture = context.Canvas()->startingPicture();
  context.ForEachUncopiedToCanvasPoint(PointType, [picture](PaintingPoint& p) {
    if (Engine::Material* m = p.Material.Get()) m->SetTexture("_StartTex", picture);
  });
  return true;
}

}  // namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter
