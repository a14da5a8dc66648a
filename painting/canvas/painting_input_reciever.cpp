/*
 * Looks the line configuration up through the logic at every call, so it follows a later
 * SetPaintingLogic.
 */
#include "painting/canvas/painting_input_reciever.h"

#include "painting/canvas/painting_logic.h"

namespace FernHall::Games::Painting {

Tools::PaintingLineConfig* PaintingInputReciever::lineConfig() const {
  auto* logic = m_paintingLogic.Get();
  return logic ? &logic->lineConfig() : nullptr;
}

}  // namespace FernHall::Games::Painting
