#pragma once
// PaintingScreenCameraController: marks a camera the painting is shown
// through. The painting activity assigns the controller of its active camera
// to the painting logic (PaintingLogic::SetScreenCamera); while one is
// assigned, the canvases preview their unfinished stamps, drawn by each
// canvas's drawing layer for whichever camera draws it (PaintingLayerPreview).
#include "engine/core/component.h"

namespace FernHall::Games::Painting {

class PaintingScreenCameraController : public Engine::Component {};

}  // namespace FernHall::Games::Painting
