// The node classes of the brush engine with their node-menu paths. Node
// families added later (material filters, renderer, flood fill) register
// theirs here too, so every brush file can name them.
#include "painting/brush/filters/change_point/change_point_filters.h"
#include "painting/brush/filters/conditions/condition_filters.h"
#include "painting/brush/filters/interpolators/linear_interpolator.h"
#include "painting/brush/filters/interpolators/spline_interpolator.h"
#include "painting/brush/filters/properties/material_property_filters.h"
#include "painting/brush/filters/properties/point_filters.h"
#include "painting/brush/filters/properties/property_binders.h"
#include "painting/brush/filters/properties/randomizers.h"
#include "painting/brush/fill/flood_fill_filters.h"
#include "painting/brush/graph/node_registry.h"
#include "painting/brush/material/material_nodes.h"

namespace FernHall::Games::Painting::Tools {

// Fills r with one entry per node class. Register runs the class's static Describe and then builds
// a default instance to record the default settings, so each class listed here must be
// default-constructible. Work through r and do not call PaintingNodeRegistry::Instance() from here
// or from a Describe: this function runs while Instance() is still initialising its static flag,
// and re-entering that initialisation is undefined behaviour.
void RegisterBuiltInPaintingNodes(PaintingNodeRegistry& r) {
  using namespace Filters;
  using namespace Filters::ChangePoint;
  using namespace Filters::Interpolators;
  using namespace Filters::MaterialFilter;
  using namespace Filters::PropertyBinders;
  using namespace Filters::Randomizers;

  // The first string is the key that Find looks up and the name brush files use. It is tied to the
  // C++ type only by this call, so renaming a class must not change the string unless the brush
  // files change too. Keys must be unique even across namespaces, because a repeated key replaces
  // the earlier entry.
  r.Register<PaintingFilterYesNo>("PaintingFilterYesNo", "Conditions/YesNoToggle");
  r.Register<PaintingFilterIsDefaultColorOpaque>("PaintingFilterIsDefaultColorOpaque", "Conditions/IsDefaultColorOpaque");
  r.Register<PaintingFilterIsLastPointInLine>("PaintingFilterIsLastPointInLine", "Conditions/IsLastPointInLine");

  // The part of the path before the slash is the menu category. It serves only the editor's menu
  // and takes no part in lookup, so a path can be changed without affecting how nodes are found.
  r.Register<PaintingFilterCloneLastBasePointToPoints>("PaintingFilterCloneLastBasePointToPoints",
                                                       "ChangePoint/CloneLastBasePointToPoints");
  r.Register<PaintingFilterDrawFirstPoint>("PaintingFilterDrawFirstPoint", "ChangePoint/DrawFirstPoint");
  r.Register<PaintingFilterIgnorePositionsCloseThanSpacing>("PaintingFilterIgnorePositionsCloseThanSpacing",
                                                            "ChangePoint/IgnorePositionsCloseThanSpacing");
  r.Register<PaintingFilterRemoveAllTempPoints>("PaintingFilterRemoveAllTempPoints", "ChangePoint/RemoveAllTempPoints");
  r.Register<PaintingFilterRemoveAppliedPointsExceptLast>("PaintingFilterRemoveAppliedPointsExceptLast",
                                                          "ChangePoint/RemoveAppliedPointsExceptLast");
  r.Register<PaintingFilterRemoveDuplicateLastInputPositions>("PaintingFilterRemoveDuplicateLastInputPositions",
                                                              "ChangePoint/RemoveDuplicateLastInputPositions");
  r.Register<PaintingFilterSetFixedAlpha>("PaintingFilterSetFixedAlpha", "ChangePoint/SetFixedAlpha");
  r.Register<PaintingFilterSetLastBasePointStatus>("PaintingFilterSetLastBasePointStatus",
                                                   "ChangePoint/SetLastBasePointStatus");
  r.Register<PaintingFilterSetLastPointReadyToApply>("PaintingFilterSetLastPointReadyToApply",
                                                     "ChangePoint/SetLastPointReadyToApply");
  r.Register<PaintingFilterSetReadyAllPointsExceptLast>("PaintingFilterSetReadyAllPointsExceptLast",
                                                        "ChangePoint/SetReadyAllPointsExceptLast");

  // Links common to many nodes are not named here or in their Describe: Register adds NextFilter
  // to a class derived from PaintingFilterWithNextNode, and the EditorWindowRect setting to every
  // class, ahead of what Describe lists.
  r.Register<PaintingFilterLinearInterpolator>("PaintingFilterLinearInterpolator", "Interpolators/LinearInterpolator");
  r.Register<PaintingFilterSplineInterpolator>("PaintingFilterSplineInterpolator", "Interpolators/SplineInterpolator");

  // The order of these calls does not affect listing, since All() goes by class name and the
  // category comes from the path. That is why BindColorToScale can stand here, apart from the
  // other PropertyBinders entries.
  r.Register<PaintingFilterAlignAlongPath>("PaintingFilterAlignAlongPath", "Align/AlignAlongPath");
  r.Register<PaintingFilterBindColorToScale>("PaintingFilterBindColorToScale", "PropertyBinders/BindColorToScale");
  r.Register<PaintingFilterMoveToRandomOffset>("PaintingFilterMoveToRandomOffset", "Randomizers/MoveToRandomOffset");
  r.Register<PaintingFilterJitterPosition>("PaintingFilterJitterPosition", "Randomizers/JitterPosition");
  // JitterScale multiplies a point's present scale, while RandomScale below replaces it. In a
  // brush, JitterScale after RandomScale refines the result; the other way round its work is
  // discarded.
  r.Register<PaintingFilterJitterScale>("PaintingFilterJitterScale", "Randomizers/JitterScale");
  r.Register<PaintingFilterRandomBrightness>("PaintingFilterRandomBrightness", "Randomizers/RandomBrightness");
  // The menu name has "Offset" in it and the class name does not, so one string cannot be derived
  // from the other.
  r.Register<PaintingFilterRandomClippingMaskOnBegining>("PaintingFilterRandomClippingMaskOnBegining",
                                                         "Randomizers/RandomClippingMaskOffsetOnBegining");
  r.Register<PaintingFilterRandomColor>("PaintingFilterRandomColor", "Randomizers/RandomColor");
  r.Register<PaintingFilterRandomHue>("PaintingFilterRandomHue", "Randomizers/RandomHue");
  r.Register<PaintingFilterVaryHueAndBrightness>("PaintingFilterVaryHueAndBrightness",
                                                 "Randomizers/VaryHueAndBrightness");
  r.Register<PaintingFilterRandomRotation>("PaintingFilterRandomRotation", "Randomizers/RandomRotation");
  r.Register<PaintingFilterRandomSaturation>("PaintingFilterRandomSaturation", "Randomizers/RandomSaturation");
  r.Register<PaintingFilterRandomScale>("PaintingFilterRandomScale", "Randomizers/RandomScale");
  r.Register<PaintingFilterBindColorToDefaultCanvasColor>("PaintingFilterBindColorToDefaultCanvasColor",
                                                          "PropertyBinders/BindColorToDefaultCanvasColor");
  r.Register<PaintingFilterBindColorToLineConfig>("PaintingFilterBindColorToLineConfig",
                                                  "PropertyBinders/BindColorToLineConfig");
  r.Register<PaintingFilterBindColorToSetColor>("PaintingFilterBindColorToSetColor",
                                                "PropertyBinders/BindColorToSetColor");
  // Min and Max of the two velocity binders are records, not plain numbers, so CheckBounds passes
  // over them. VelocityRamp copes with velocities that are equal or reversed.
  r.Register<PaintingFilterBindHueOffsetToVelocity>("PaintingFilterBindHueOffsetToVelocity",
                                                    "PropertyBinders/BindHueOffsetToVelocity");
  r.Register<PaintingFilterBindScaleToLineConfig>("PaintingFilterBindScaleToLineConfig",
                                                  "PropertyBinders/BindScaleToLineConfig");
  r.Register<PaintingFilterBindScaleToVelocity>("PaintingFilterBindScaleToVelocity",
                                                "PropertyBinders/BindScaleToVelocity");
  r.Register<PaintingFilterRandomTileTexOffsetOnBegining>("PaintingFilterRandomTileTexOffsetOnBegining",
                                                          "Material/RandomTileTexOffsetOnBegining");
  // Here too the menu name differs from the class name: brush files use the
  // BindSizeToSourceTexture form with its prefix, while the menu shows BindSizeToMainTexture.
  r.Register<PaintingFilterBindSizeToSourceTexture>("PaintingFilterBindSizeToSourceTexture",
                                                    "PropertyBinders/BindSizeToMainTexture");

  // These families add to the same registry after the entries above, so a class name reused in
  // them would replace the entry made here, including its settings and factory.
  RegisterMaterialPaintingNodes(r);
  RegisterFillPaintingNodes(r);
}

}  // namespace FernHall::Games::Painting::Tools
