/*
 * Routes mouse input to the sheet by cell. Press and move store the last viewport position in
 * m_mouse, which DragStep reads to decide the scroll direction while the left button is held
 * outside the viewport. m_dragTimer runs only during such a drag and is stopped by any move back
 * inside, by release, and by DragStep itself once the button is up.
 */
#include "sheet/qt/cuiGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

// The mouse: clicks, drags (scrolling on while the button is held outside)
// and the wheel go to the sheet by cell.

void cuiGrid::mousePressEvent(QMouseEvent* event) {
    int32_t col = 0;
    int32_t row = 0;
    m_mouse = event->position().toPoint();
    if (!CellAt(m_mouse, col, row)) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Shift makes the press extend the selection instead of starting a new one.
        m_sheet->SetExtending(event->modifiers() & Qt::ShiftModifier, false);
        m_sheet->MousePress(col, row);
    } else if (event->button() == Qt::RightButton) {
        m_sheet->RightClick(col, row);
    }
}

void cuiGrid::mouseReleaseEvent(QMouseEvent* event) {
    m_dragTimer.stop();
    if (!Ready() || event->button() != Qt::LeftButton) {
        return;
    }
    // Both start at -1, so the sheet receives -1 for a release outside the cells when CellAt
    // leaves them unset; the release is always reported so a drag can end.
    int32_t col = -1;
    int32_t row = -1;
    CellAt(event->position().toPoint(), col, row);
    m_sheet->MouseRelease(col, row);
}

void cuiGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!Ready()) {
        return;
    }
    m_mouse = event->position().toPoint();
    const bool held = event->buttons() & Qt::LeftButton;
    if (held && !viewport()->rect().contains(m_mouse)) {
        // Starting only when inactive keeps the timer's interval from restarting on every move.
        if (!m_dragTimer.isActive()) {
            m_dragTimer.start();
        }
        return;
    }
    m_dragTimer.stop();
    int32_t col = 0;
    int32_t row = 0;
    if (CellAt(m_mouse, col, row)) {
        m_sheet->MouseMove(col, row);
    }
}

void cuiGrid::DragStep() {
    // The global button state is checked because the release may never reach the grid.
    if (!Ready() || !(QApplication::mouseButtons() & Qt::LeftButton)) {
        m_dragTimer.stop();
        return;
    }
    const QRect area = viewport()->rect();
    // Each axis gives -1, 0 or 1 by which side of the viewport the mouse is on: at x = -5, dx is
    // -1 and each step moves one column left; diagonal positions move once per axis.
    const int32_t dx = m_mouse.x() < area.left() ? -1 : m_mouse.x() > area.right() ? 1 : 0;
    const int32_t dy = m_mouse.y() < area.top() ? -1 : m_mouse.y() > area.bottom() ? 1 : 0;
    if (dx != 0) {
        m_sheet->Move(dx, 0);
    }
    if (dy != 0) {
        m_sheet->Move(0, dy);
    }
}

void cuiGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    int32_t col = 0;
    int32_t row = 0;
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row)) {
        m_sheet->DoubleClick(col, row);
    }
}

void cuiGrid::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (Ready() && delta != 0) {
        // Only the sign counts: wheel down (negative delta) moves 1, up moves -1, one step per
        // event; the event is accepted even when nothing moves.
        m_sheet->Wheel(delta < 0 ? 1 : -1);
    }
    event->accept();
}
