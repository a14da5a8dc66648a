/*
 * Holds the one accessor that needs the full sprite type, which the header only forward-declares.
 */
#include "painting/canvas/painting_page_canvas.h"

#include "engine/render/sprite.h"

namespace FernHall::Games::Painting {

std::string PaintingPageCanvas::name() const { return m_outlineSprite ? m_outlineSprite->Name() : std::string(); }

}  // namespace FernHall::Games::Painting
