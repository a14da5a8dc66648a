#pragma once
// Registers the material nodes and the swatch renderer with the node
// registry (called by the registry's built-in list).
namespace FernHall::Games::Painting::Tools {

class PaintingNodeRegistry;
void RegisterMaterialPaintingNodes(PaintingNodeRegistry& registry);

}  // namespace FernHall::Games::Painting::Tools
