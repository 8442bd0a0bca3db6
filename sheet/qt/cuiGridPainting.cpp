#include "sheet/qt/cuiGrid.h"

#include <QPainter>

#include "sheet/qt/cmcQtCanvas.h"
#include "sheet/qt/cmcQtColor.h"
#include "sheet/qt/cuiGridEditor.h"
#include "sheet/qt/cuiGridPainter.h"

// Painting: only the visible cells, the fixed bands over the scrolled part.

void cuiGrid::paintEvent(QPaintEvent*) {
    if (!Ready()) {
        return;
    }
    QPainter painter(viewport());
    // Beyond the last column and row the grid shows the sheet's own colour.
    painter.fillRect(viewport()->rect(),
                     cmcQtColor::ToQColor(m_sheet->BasicCell().color, palette()));
    const Range visible = Visible();
    const int32_t fixedCols = m_sheet->FixedCols();
    const int32_t fixedRows = m_sheet->FixedRows();
    const QRect all = viewport()->rect();
    const int32_t fw = FixedWidth();
    const int32_t fh = FixedHeight();
    // Scrolling part first, then the fixed bands over it.
    PaintArea(painter, all.adjusted(fw, fh, 0, 0), m_leftCol, visible.lastCol, m_topRow,
              visible.lastRow);
    PaintArea(painter, QRect(fw, 0, all.width() - fw, fh), m_leftCol, visible.lastCol, 0,
              fixedRows - 1);
    PaintArea(painter, QRect(0, fh, fw, all.height() - fh), 0, fixedCols - 1, m_topRow,
              visible.lastRow);
    PaintArea(painter, QRect(0, 0, fw, fh), 0, fixedCols - 1, 0, fixedRows - 1);
}

void cuiGrid::PaintArea(QPainter& painter, const QRect& clip, int32_t col0, int32_t col1,
                        int32_t row0, int32_t row1) {
    if (clip.isEmpty() || col1 < col0 || row1 < row0) {
        return;
    }
    painter.save();
    painter.setClipRect(clip);
    for (int32_t row = row0; row <= row1; ++row) {
        for (int32_t col = col0; col <= col1; ++col) {
            // A joined span is drawn once, from its last visible cell.
            const bool spanGoesOn = col < col1 && m_sheet->Cell(col + 1, row).obj.joinLeft;
            if (!spanGoesOn) {
                PaintOne(painter, col, row);
            }
        }
    }
    painter.restore();
}

void cuiGrid::PaintOne(QPainter& painter, int32_t col, int32_t row) {
    const QRect rect = ViewRect(col, row);
    const cmcRect cell{rect.left(), rect.top(), rect.right(), rect.bottom()};
    // Links that draw get a canvas, never the painter itself.
    cmcQtCanvas canvas(painter, palette());
    const cuiSheetPaint paint = m_sheet->PaintCell(
        col, row, cell, hasFocus() || m_editor->hasFocus(), static_cast<cmcCellCanvas*>(&canvas));
    cuiGridPainter::Draw(painter, paint, palette());
}
