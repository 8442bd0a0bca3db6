/*
 * Turns a cuiSheetPaint into QPainter calls, in order background fill, bottom line, text lines,
 * then the status mark. The painter's state is saved and restored around it, so pen, brush, font
 * and antialiasing set for one cell never carry into the next. Marks are polygons given on a
 * 12-unit grid and scaled to the mark size.
 */
#include "sheet/qt/cuiGridPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <vector>

#include "sheet/cmcColor.h"
#include "sheet/qt/cmcQtCanvas.h"
#include "sheet/qt/cmcQtColor.h"
#include "sheet/qt/cmcQtFont.h"
#include "sheet/qt/cmcQtText.h"

namespace {

QRect ToQRect(const cmcRect& rect) {
    return cmcQtCanvas::ToQRect(rect);
}

// A figure given on a 12 x 12 design grid, scaled to the mark's size.
QPolygonF Figure(const std::vector<QPointF>& points, double x, double y, double size) {
    QPolygonF polygon;
    for (const QPointF& point : points) {
        // Each design unit becomes size / 12 pixels: with size 24 and x 10, the point (6, 4) lands
        // at x 22, y offset 8.
        polygon << QPointF(x + point.x() * size / 12.0, y + point.y() * size / 12.0);
    }
    return polygon;
}

void DrawError(QPainter& painter, double x, double y, double size) {
    // A cross outlined by its twelve corners.
    static const std::vector<QPointF> kCross = {{0, 2}, {2, 0}, {6, 4}, {10, 0}, {12, 2}, {8, 6},
                                                {12, 10}, {10, 12}, {6, 8}, {2, 12}, {0, 10}, {4, 6}};
    // The mark colours are fixed and do not follow the palette.
    painter.setPen(QColor(128, 0, 0));
    painter.setBrush(QColor(255, 0, 0));
    painter.drawPolygon(Figure(kCross, x, y, size));
}

void DrawWarning(QPainter& painter, double x, double y, double size) {
    // A triangle with an exclamation bar and dot inside.
    static const std::vector<QPointF> kTriangle = {{6, 0}, {12, 12}, {0, 12}};
    static const std::vector<QPointF> kBar = {{5, 4}, {7, 4}, {6.5, 8}, {5.5, 8}};
    static const std::vector<QPointF> kDot = {{5.5, 9}, {6.5, 9}, {6.5, 10.5}, {5.5, 10.5}};
    painter.setPen(QColor(128, 96, 0));
    painter.setBrush(QColor(255, 208, 0));
    painter.drawPolygon(Figure(kTriangle, x, y, size));
    // The bar and dot are filled without an outline so they stay solid at small sizes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(Figure(kBar, x, y, size));
    painter.drawPolygon(Figure(kDot, x, y, size));
}

}  // namespace

namespace cuiGridPainter {

void Draw(QPainter& painter, const cuiSheetPaint& paint, const QPalette& palette) {
    // With draw unset nothing is painted, not even the background.
    if (!paint.draw) {
        return;
    }
    painter.save();
    const QRect rect = ToQRect(paint.rect);
    if (paint.fill) {
        painter.fillRect(rect, cmcQtColor::ToQColor(paint.background, palette));
    }
    if (paint.bottomLine) {
        painter.setPen(cmcQtColor::ToQColor(cmcColor::kWindowText, palette));
        // QRect's bottom() is the last pixel row inside the rectangle, so the line lies within the
        // cell.
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    const QFont font = cmcQtFont::ToQFont(paint.font);
    painter.setFont(font);
    painter.setPen(cmcQtColor::ToQColor(paint.font.color, palette));
    // Line y values are top edges; adding the ascent gives the baseline drawText expects, so y 4
    // with ascent 12 draws at baseline 16.
    const int ascent = QFontMetrics(font).ascent();
    for (const cuiSheetPaint::Line& line : paint.lines) {
        painter.drawText(QPoint(line.x, line.y + ascent), cmcQtText::FromCp932(line.text));
    }
    // Antialiasing is turned on after the text and line, so only the marks are smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    if (paint.mark == cuiSheetPaint::Mark::Error) {
        DrawError(painter, paint.markX, paint.markY, paint.markSize);
    } else if (paint.mark == cuiSheetPaint::Mark::Warning) {
        DrawWarning(painter, paint.markX, paint.markY, paint.markSize);
    }
    painter.restore();
}

}  // namespace cuiGridPainter
