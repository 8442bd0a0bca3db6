/*
 * Fills sheet rectangles on a Qt painter, converting each colour through the canvas's palette.
 */
#include "sheet/qt/cmcQtCanvas.h"

#include <QPainter>

#include "sheet/qt/cmcQtColor.h"

// The palette turns system colours into concrete ones.
void cmcQtCanvas::FillRect(const cmcRect& rect, uint32_t color) {
    m_painter.fillRect(ToQRect(rect), cmcQtColor::ToQColor(color, m_palette));
}
