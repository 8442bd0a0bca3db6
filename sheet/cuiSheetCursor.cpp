// The cursor of a built sheet: moves over selectable cells, the grid's own
// requests to make a cell current, and the scrolling that follows the cursor.
#include <algorithm>
#include <cstdlib>

#include "runtime/cmcEvMan.h"
#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetView.h"

namespace {

// Brings any value into 0..count-1, negatives included: Wrap(-1, 5) is ((-1 % 5) + 5) % 5 = 4, and
// Wrap(5, 5) is 0. The count must be positive; Move returns early on an empty grid before any
// wrap.
int32_t Wrap(int32_t value, int32_t count) {
    return ((value % count) + count) % count;
}

// The data of event 19, sent as the raw bytes of these three fields, so its layout is what a
// receiver reads.
struct CursorPayload {
    int32_t category;
    int32_t link;
    int32_t index;
};

}  // namespace

// Unlike a keyboard step, a click neither updates the remembered column and row nor scrolls;
// ChangeCursor alone applies the selectable and multi-select rules.
bool cuiSheet::SelectCell(int32_t col, int32_t row) {
    if (m_building || !Inside(col, row)) {
        return false;
    }
    return ChangeCursor(col, row);
}

void cuiSheet::SetExtending(bool shift, bool button) {
    m_extendShift = shift;
    m_extendButton = button;
}

// A horizontal move wins when both are given: Move(3, 2) takes three steps right. Stepping stops
// at the first refused step, and the result is true if at least one step was taken. Wrapping is
// used only for single steps in a choice list without scroll bars.
bool cuiSheet::Move(int32_t dx, int32_t dy) {
    if (m_building || m_grid.empty()) {
        return false;
    }
    if (dx != 0) {
        dy = 0;
    }
    const int32_t steps = std::abs(dx != 0 ? dx : dy);
    const int32_t sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int32_t sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const bool wrap = m_style.choiceList && steps == 1 && !(m_view && m_view->HasScrollBars());
    bool moved = false;
    for (int32_t i = 0; i < steps && Step(sx, sy, wrap); ++i) {
        moved = true;
    }
    return moved;
}

// The cell on the same line is tried first, then the nearest cell on further lines. The new
// position is remembered so that later vertical moves aim back at this column.
bool cuiSheet::Step(int32_t sx, int32_t sy, bool wrap) {
    int32_t col = m_col;
    int32_t row = m_row;
    if (!WalkLine(sx, sy, wrap, col, row) && !SearchBeyond(sx, sy, col, row)) {
        return false;
    }
    if (!ChangeCursor(col, row)) {
        return false;
    }
    m_rememberCol = col;
    m_rememberRow = row;
    ScrollForCursor();
    return true;
}

// With wrap, four columns, cursor at column 3 and sx = 1 gives c = 4, which wraps to 0. Coming
// back to the start cell ends the walk, so a line with no other selectable cell cannot loop
// forever.
bool cuiSheet::WalkLine(int32_t sx, int32_t sy, bool wrap, int32_t& col, int32_t& row) const {
    int32_t c = m_col + sx;
    int32_t r = m_row + sy;
    while (true) {
        if (wrap) {
            c = Wrap(c, m_colCount);
            r = Wrap(r, m_rowCount);
            if (c == m_col && r == m_row) {
                return false;
            }
        } else if (!Inside(c, r)) {
            return false;
        }
        if (Selectable(c, r)) {
            col = c;
            row = r;
            return true;
        }
        c += sx;
        r += sy;
    }
}

// Example: the remembered column is 2 and the next row has selectable cells at 0 and 3. Distances
// are 2 and 1, so column 3 wins. On equal distances the lower index stays, since the test is
// strict.
bool cuiSheet::SearchBeyond(int32_t sx, int32_t sy, int32_t& col, int32_t& row) const {
    // Further rows (or columns) in the direction: in each the selectable cell
    // nearest to the remembered column (or row); the first such line wins.
    const bool vertical = sy != 0;
    const int32_t step = vertical ? sy : sx;
    const int32_t across = vertical ? m_colCount : m_rowCount;
    const int32_t target = vertical ? m_rememberCol : m_rememberRow;
    for (int32_t line = (vertical ? m_row : m_col) + step;
         line >= 0 && line < (vertical ? m_rowCount : m_colCount); line += step) {
        int32_t best = -1;
        for (int32_t i = 0; i < across; ++i) {
            const bool ok = vertical ? Selectable(i, line) : Selectable(line, i);
            if (ok && (best < 0 || std::abs(i - target) < std::abs(best - target))) {
                best = i;
            }
        }
        if (best >= 0) {
            col = vertical ? best : line;
            row = vertical ? line : best;
            return true;
        }
    }
    return false;
}

// The view scrolls to a new corner only when it differs from the current one. ShowCell then brings
// the cursor cell into view.
void cuiSheet::ScrollForCursor() {
    if (!m_view) {
        return;
    }
    // Headers come back into view when the cursor reaches the start of the data.
    const int32_t left = m_col <= m_firstSelCol ? FixedCols() : m_view->LeftCol();
    const int32_t top = m_row <= m_firstSelRow ? FixedRows() : m_view->TopRow();
    if (left != m_view->LeftCol() || top != m_view->TopRow()) {
        m_view->ScrollTo(left, top);
    }
    m_view->ShowCell(m_col, m_row);
}

// A cell that is not selectable is refused, and so is any cell without multiSelectable while a
// multi-selection is active. The same cell succeeds with no side effects. While building, only the
// position changes. Otherwise the old position is kept for UpdateSelection, which needs both ends.
bool cuiSheet::ChangeCursor(int32_t col, int32_t row) {
    if (!Selectable(col, row) || (m_multiActive && !Cell(col, row).multiSelectable)) {
        return false;
    }
    if (col == m_col && row == m_row) {
        return true;
    }
    const int32_t oldCol = m_col;
    const int32_t oldRow = m_row;
    m_col = col;
    m_row = row;
    if (m_building) {
        return true;
    }
    const cmcCellObj& cell = Cell(col, row).obj;
    const CursorPayload payload{cell.category, cell.link, cell.index};
    if (m_events) {
        m_events->SendData(kEvCursorMoved, &payload, sizeof payload);
    }
    if (m_view && m_view->HasFocus()) {
        SwitchPopup(false);
    }
    UpdateSelection(oldCol, oldRow, col, row);
    if (m_view) {
        m_view->RepaintAll();
    }
    SendEvent(kEvRefreshMenus);
    return true;
}

// Walks left over unselectable tip cells to the cell that owns the tip. Tips at columns 5 and 4,
// with column 3 selectable, give 3. When the walk ends on a cell that is not selectable, the
// column asked is returned.
int32_t cuiSheet::TipOwner(int32_t col, int32_t row) const {
    int32_t c = col;
    while (c > 0 && Cell(c, row).obj.tip && !Cell(c, row).obj.selectable) {
        --c;
    }
    return Selectable(c, row) ? c : col;
}
