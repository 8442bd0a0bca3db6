/*
 * Shows a sheet in a scrolling Qt widget and serves as that sheet's view. Attach gives the sheet
 * this grid's measurer, link, event manager and view, and detaching an old sheet first tells its
 * lists to close. Scrolling is held as the first scrolled column and row after the fixed ones.
 * ColX and RowY turn these into viewport pixels, and Refit clamps them and sets the scroll bars;
 * m_syncing stops scrollContentsBy from reading the bars back while Refit sets them. A set of live
 * grids lets a sender pointer be checked before it is cast back to a grid.
 */
#include "sheet/qt/cuiGrid.h"

#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <algorithm>
#include <set>

#include "runtime/cmcEvMan.h"
#include "sheet/qt/cuiGridEditor.h"

namespace {

constexpr int kDragInterval = 60;  // milliseconds between scroll steps while dragging outside

// The live grids, so that a request's sender is checked before it is used
// as a grid.
std::set<const void*>& LiveGrids() {
    static std::set<const void*> grids;
    return grids;
}

}  // namespace

// The grid is registered by its cuiSheetView pointer, the same pointer FromSender and Id use.
cuiGrid::cuiGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    LiveGrids().insert(static_cast<const cuiSheetView*>(this));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Window);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    m_editor = new cuiGridEditor(viewport());
    // Editor keys reach the sheet only while one is attached; otherwise they are reported as
    // unhandled.
    m_editor->onKey = [this](cuiSheet::Key key) { return m_sheet && m_sheet->EditorKey(key); };
    m_editor->onLeave = [this] { LeaveEditor(); };
    m_dragTimer.setInterval(kDragInterval);
    connect(&m_dragTimer, &QTimer::timeout, this, [this] { DragStep(); });
}

// The grid leaves the registry first, and onLeave is cleared before Attach below hides the editor.
cuiGrid::~cuiGrid() {
    LiveGrids().erase(static_cast<const cuiSheetView*>(this));
    m_editor->onLeave = nullptr;
    Attach(nullptr, nullptr, nullptr);
}

// The old sheet loses its view and events only after kEvObjectGone is sent with this grid's id.
// Scrolling restarts at 0, and Refit then raises it to the fixed counts. The timer host is set
// only when one is current.
void cuiGrid::Attach(cuiSheet* sheet, cmcCellLink link, cmcEvMan* events) {
    if (m_sheet) {
        if (m_events) {
            m_events->Send(kEvObjectGone, 0, Id());  // lists opened from this sheet close
        }
        m_sheet->SetView(nullptr);
        m_sheet->SetEvents(nullptr);
    }
    m_editor->hide();
    m_sheet = sheet;
    m_link = std::move(link);
    m_events = events;
    m_leftCol = 0;
    m_topRow = 0;
    if (m_sheet) {
        m_sheet->SetMeasurer(&m_measurer);
        m_sheet->SetLink(m_link);
        m_sheet->SetView(this);
        m_sheet->SetEvents(m_events);
        if (cmcTimerHost::HasCurrent()) {
            m_sheet->SetTimerHost(&cmcTimerHost::Current());
        }
    }
    Refit();
}

// The view pointer is cut down to 32 bits; the same value goes out with kEvObjectGone.
int32_t cuiGrid::Id() const {
    return static_cast<int32_t>(
        reinterpret_cast<uintptr_t>(static_cast<const cuiSheetView*>(this)));
}

// Returns nullptr for null or for any pointer not registered; the cast goes back through
// cuiSheetView, as it was registered.
cuiGrid* cuiGrid::FromSender(void* sender) {
    if (sender == nullptr || LiveGrids().count(sender) == 0) {
        return nullptr;
    }
    return static_cast<cuiGrid*>(static_cast<cuiSheetView*>(sender));
}

// The geometry helpers below use m_sheet without checking it, so callers test Ready first.
bool cuiGrid::Ready() const {
    return m_sheet != nullptr && m_sheet->ColCount() > 0 && m_sheet->RowCount() > 0;
}

// Geometry.

int32_t cuiGrid::FixedWidth() const {
    int32_t width = 0;
    for (int32_t c = 0; c < m_sheet->FixedCols(); ++c) {
        width += m_sheet->ColWidth(c);
    }
    return width;
}

int32_t cuiGrid::FixedHeight() const {
    int32_t height = 0;
    for (int32_t r = 0; r < m_sheet->FixedRows(); ++r) {
        height += m_sheet->RowHeight(r);
    }
    return height;
}

// Fixed columns keep their sheet position. With fixed width 40, m_leftCol at 200 and the column at
// 260, a scrolled column lands at 40 + 260 − 200 = 100.
int32_t cuiGrid::ColX(int32_t col) const {
    if (col < m_sheet->FixedCols()) {
        return m_sheet->CellRect(col, 0).left;
    }
    return FixedWidth() + m_sheet->CellRect(col, 0).left - m_sheet->CellRect(m_leftCol, 0).left;
}

int32_t cuiGrid::RowY(int32_t row) const {
    if (row < m_sheet->FixedRows()) {
        return m_sheet->CellRect(0, row).top;
    }
    return FixedHeight() + m_sheet->CellRect(0, row).top - m_sheet->CellRect(0, m_topRow).top;
}

QRect cuiGrid::ViewRect(int32_t col, int32_t row) const {
    return QRect(ColX(col), RowY(row), m_sheet->ColWidth(col), m_sheet->RowHeight(row));
}

// A rectangle starting inside the fixed area gets no shift on that axis. The result is in global
// screen coordinates.
QRect cuiGrid::ScreenRect(const cmcRect& rect) const {
    if (!Ready()) {
        return QRect();
    }
    // Sheet rectangles count from the sheet's origin; the scrolled part is shifted.
    QPoint shift;
    if (rect.left >= FixedWidth()) {
        shift.rx() = ColX(m_leftCol) - m_sheet->CellRect(m_leftCol, 0).left;
    }
    if (rect.top >= FixedHeight()) {
        shift.ry() = RowY(m_topRow) - m_sheet->CellRect(0, m_topRow).top;
    }
    const QRect local(QPoint(rect.left, rect.top) + shift, QPoint(rect.right, rect.bottom) + shift);
    return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
}

// Cell rectangles have inclusive corners, hence the +1.
QSize cuiGrid::ContentSize() const {
    if (!Ready()) {
        return QSize();
    }
    const cmcRect last = m_sheet->CellRect(m_sheet->ColCount() - 1, m_sheet->RowCount() - 1);
    return QSize(last.right + 1, last.bottom + 1);
}

// Skips columns and rows scrolled away or of zero size. It returns false unless both a column and
// a row are found, and col and row are written either way.
bool cuiGrid::CellAt(const QPoint& point, int32_t& col, int32_t& row) const {
    if (!Ready()) {
        return false;
    }
    col = -1;
    row = -1;
    for (int32_t c = 0; c < m_sheet->ColCount(); ++c) {
        if ((c >= m_sheet->FixedCols() && c < m_leftCol) || m_sheet->ColWidth(c) == 0) {
            continue;
        }
        if (point.x() >= ColX(c) && point.x() < ColX(c) + m_sheet->ColWidth(c)) {
            col = c;
            break;
        }
    }
    for (int32_t r = 0; r < m_sheet->RowCount(); ++r) {
        if ((r >= m_sheet->FixedRows() && r < m_topRow) || m_sheet->RowHeight(r) == 0) {
            continue;
        }
        if (point.y() >= RowY(r) && point.y() < RowY(r) + m_sheet->RowHeight(r)) {
            row = r;
            break;
        }
    }
    return col >= 0 && row >= 0;
}

// Goes left from the last column while widths fit in the room beyond the fixed columns. With room
// 300 and last widths 100, 150 and 80, it stops at 250, two columns from the end, and never goes
// below FixedCols.
int32_t cuiGrid::MaxLeftCol() const {
    const int32_t room = viewport()->width() - FixedWidth();
    int32_t left = m_sheet->ColCount() - 1;
    int32_t width = m_sheet->ColWidth(left);
    while (left > m_sheet->FixedCols() && width + m_sheet->ColWidth(left - 1) <= room) {
        width += m_sheet->ColWidth(--left);
    }
    return std::max(left, m_sheet->FixedCols());
}

int32_t cuiGrid::MaxTopRow() const {
    const int32_t room = viewport()->height() - FixedHeight();
    int32_t top = m_sheet->RowCount() - 1;
    int32_t height = m_sheet->RowHeight(top);
    while (top > m_sheet->FixedRows() && height + m_sheet->RowHeight(top - 1) <= room) {
        height += m_sheet->RowHeight(--top);
    }
    return std::max(top, m_sheet->FixedRows());
}

// m_syncing makes the scrollContentsBy calls caused by setValue do nothing. Bar values count from
// 0 at the first non-fixed column.
void cuiGrid::Refit() {
    m_syncing = true;
    if (Ready()) {
        m_leftCol = std::clamp(m_leftCol, m_sheet->FixedCols(), MaxLeftCol());
        m_topRow = std::clamp(m_topRow, m_sheet->FixedRows(), MaxTopRow());
        horizontalScrollBar()->setRange(0, MaxLeftCol() - m_sheet->FixedCols());
        verticalScrollBar()->setRange(0, MaxTopRow() - m_sheet->FixedRows());
        horizontalScrollBar()->setValue(m_leftCol - m_sheet->FixedCols());
        verticalScrollBar()->setValue(m_topRow - m_sheet->FixedRows());
        // The page step is the count of visible scrolled columns minus one, but at least 1.
        horizontalScrollBar()->setPageStep(std::max(1, Visible().lastCol - m_leftCol));
        verticalScrollBar()->setPageStep(std::max(1, Visible().lastRow - m_topRow));
    } else {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
    }
    m_syncing = false;
    viewport()->update();
}

// cuiSheetView

cuiSheetView::Range cuiGrid::Visible() const {
    // Not ready returns a default Range. The last column is the last one whose left edge starts
    // inside the viewport, so a partly shown column counts.
    Range range;
    if (!Ready()) {
        return range;
    }
    range.firstCol = m_leftCol;
    range.firstRow = m_topRow;
    range.lastCol = m_leftCol;
    while (range.lastCol + 1 < m_sheet->ColCount() &&
           ColX(range.lastCol + 1) < viewport()->width()) {
        ++range.lastCol;
    }
    range.lastRow = m_topRow;
    while (range.lastRow + 1 < m_sheet->RowCount() &&
           RowY(range.lastRow + 1) < viewport()->height()) {
        ++range.lastRow;
    }
    return range;
}

// The values are not checked here; Refit clamps them.
void cuiGrid::ScrollTo(int32_t leftCol, int32_t topRow) {
    if (!Ready()) {
        return;
    }
    m_leftCol = leftCol;
    m_topRow = topRow;
    Refit();
}

bool cuiGrid::HasScrollBars() const {
    return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
           verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

bool cuiGrid::HasFocus() const {
    return hasFocus();
}

// A cell left of the view becomes the first scrolled column. A cell to the right moves the view
// one column at a time until its right edge fits, the cell is first, or MaxLeftCol is reached.
// Fixed columns and rows never scroll.
void cuiGrid::ShowCell(int32_t col, int32_t row) {
    if (!Ready()) {
        return;
    }
    if (col >= m_sheet->FixedCols()) {
        if (col < m_leftCol) {
            m_leftCol = col;
        }
        while (m_leftCol < col && m_leftCol < MaxLeftCol() &&
               ColX(col) + m_sheet->ColWidth(col) > viewport()->width()) {
            ++m_leftCol;
        }
    }
    if (row >= m_sheet->FixedRows()) {
        if (row < m_topRow) {
            m_topRow = row;
        }
        while (m_topRow < row && m_topRow < MaxTopRow() &&
               RowY(row) + m_sheet->RowHeight(row) > viewport()->height()) {
            ++m_topRow;
        }
    }
    Refit();
}

void cuiGrid::RepaintCell(int32_t, int32_t) {
    // Joined spans and tips reach beyond one cell: the whole view is cheap
    // enough, as only visible cells are painted.
    viewport()->update();
}

void cuiGrid::RepaintAll() {
    viewport()->update();
}

// The menu opens at the cursor's global position; without a callback nothing happens.
void cuiGrid::PopupMenu(const std::string& stem) {
    if (onPopupMenu) {
        onPopupMenu(stem, QCursor::pos());
    }
}

void cuiGrid::ChoiceMade() {
    if (onChoiceMade) {
        onChoiceMade();
    }
}

// Size, scroll bars and focus.

void cuiGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Refit();
}

// Reads the bars back into the first column and row, and hides the editor, whose cell has moved.
void cuiGrid::scrollContentsBy(int, int) {
    if (m_syncing || !Ready()) {
        return;
    }
    m_leftCol = m_sheet->FixedCols() + horizontalScrollBar()->value();
    m_topRow = m_sheet->FixedRows() + verticalScrollBar()->value();
    m_editor->hide();
    viewport()->update();
}

void cuiGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_sheet) {
        m_sheet->FocusIn();
    }
}

void cuiGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The editor is part of the grid: handing the focus to it is no leaving.
    if (m_sheet && QApplication::focusWidget() != m_editor) {
        m_sheet->FocusOut();
    }
}
