#pragma once
// PaintingBrushAssetResolver: gives loaded brushes their materials and
// textures. Brush files name them by catalog address; Install() hooks the
// brush loader so every such address is looked up in the asset catalog and
// loaded at once (brush loading is synchronous), each address once per
// process. Textures are PNG or JPEG files; materials are JSON files:
//
//   { "Shader": "Brush/StampRegion",
//     "Textures": { "_MainTex": "textures/brushes/round",
//                   "_TileTex": { "Address": "textures/brushes/grain", "Wrap": "Repeat",
//                                 "Scale": [1, 1], "Offset": [0, 0] } },
//     "Floats": { "_RegionTolerance": 0.02 }, "Colors": { "_Color": [1, 1, 1, 1] },
//     "Keywords": [] }
//
// An address that is unknown, or a file that is missing or bad, gives one
// error line naming it; the reference stays none and the brush still loads.
#include <string>

namespace Engine {
class Material;
class Texture2D;
}  // namespace Engine

namespace FernHall::Games::Painting::Tools {

class AssetReferenceBase;

class PaintingBrushAssetResolver {
 public:
  // Makes the brush loader resolve through this class.
  static void Install();
  // The shared object under `address`, loading it on first use; none on failure.
  static Engine::Material* FindMaterial(const std::string& address);
  static Engine::Texture2D* FindTexture(const std::string& address);
  static void Resolve(AssetReferenceBase& reference);
  // Forgets (and destroys) every loaded object.
  static void Clear();
};

}  // namespace FernHall::Games::Painting::Tools
