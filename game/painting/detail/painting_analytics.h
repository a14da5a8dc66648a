#pragma once
// The activity's analytics events, recorded through the engine's analytics
// service with the game's event and parameter names.
#include "game/painting/painting_types.h"

namespace MFN::Painting::detail {

void LogScreenPainting();                         // "Screen", CustomName = s04_Painting
void LogPaintingOpened(Character character);      // "PaintingOpened"
void LogPaintingSaved(Character character);       // "PaintingSaved"
void LogPaintingPermissions(bool granted);        // "PaintingPermissions"

}  // namespace MFN::Painting::detail
