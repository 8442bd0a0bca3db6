// The selection of a built sheet: the anchor, the marked cells, the range of
// indexes they stand for and the highlight painted over them.
#include <algorithm>

#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetView.h"

namespace {

// Inclusive, in either order: Between(5, 2, 3) and Between(2, 5, 3) are both true.
bool Between(int32_t a, int32_t b, int32_t x) {
    return x >= std::min(a, b) && x <= std::max(a, b);
}

}  // namespace

// Extends the selection only while Shift or the mouse button is held, when multiple selection is
// allowed or already active, and when both the old and new cells are multi-selectable. Otherwise
// the new cell becomes the anchor and the only mark.
void cuiSheet::UpdateSelection(int32_t oldCol, int32_t oldRow, int32_t col, int32_t row) {
    const bool extending = m_extendShift || m_extendButton;
    const bool oldMulti = Inside(oldCol, oldRow) && Cell(oldCol, oldRow).multiSelectable;
    const bool rangeable = (m_style.multiSelect != cuiSheetStyle::kNone || m_multiActive) &&
                           oldMulti && Cell(col, row).multiSelectable;
    const int32_t index = Cell(col, row).obj.index;
    // A negative or off-grid anchor also forces a restart at the new cell.
    if (!extending || !rangeable || m_anchorCol < 0 || !Inside(m_anchorCol, m_anchorRow)) {
        m_anchorCol = col;
        m_anchorRow = row;
        ClearSelection();
        m_multiActive = false;
        m_rangeFirst = m_rangeLast = index;
    } else {
        // The box spans the anchor, the old and the new cell, so cells left by a shrinking
        // rectangle are unmarked. Anchor (2,3), old (5,6), new (4,4): the box is columns 2–5 and
        // rows 3–6, and only columns 2–4, rows 3–4 stay marked.
        const int32_t c0 = std::min({m_anchorCol, oldCol, col});
        const int32_t c1 = std::max({m_anchorCol, oldCol, col});
        const int32_t r0 = std::min({m_anchorRow, oldRow, row});
        const int32_t r1 = std::max({m_anchorRow, oldRow, row});
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                At(c, r).marked = Between(m_anchorCol, col, c) && Between(m_anchorRow, row, r);
            }
        }
        m_multiActive = true;
        // Line style keeps row offsets from m_firstSelRow: anchor row 8, row 5 and first row 3
        // give 2 to 5. The other styles only widen the index range; UpdateHighlight then
        // recomputes it for cell style.
        if (m_style.multiSelect == cuiSheetStyle::kLine) {
            m_rangeFirst = std::min(m_anchorRow, row) - m_firstSelRow;
            m_rangeLast = std::max(m_anchorRow, row) - m_firstSelRow;
        } else {
            m_rangeFirst = std::min(m_rangeFirst, index);
            m_rangeLast = std::max(m_rangeLast, index);
        }
    }
    // Both branches mark the new cell.
    At(col, row).marked = true;
    UpdateHighlight();
}

void cuiSheet::UpdateHighlight() {
    // Without an active multi-selection, every highlight flag is cleared, but only once;
    // m_highlightClean stays false from the first highlighted cell until this clears it.
    if (!m_multiActive && !m_highlightClean) {
        for (cuiSheetCell& cell : m_grid) {
            cell.highlighted = false;
        }
        m_highlightClean = true;
    }
    const int32_t fixedCols = FixedCols();
    const int32_t fixedRows = FixedRows();
    if (m_style.multiSelect == cuiSheetStyle::kCell) {
        // With no marked selectable cell, first stays 65535 and last stays 0, so the test below
        // highlights nothing.
        int32_t first = 65535;
        int32_t last = 0;
        for (const cuiSheetCell& cell : m_grid) {
            // Only cells the cursor can stop on carry an index that means a record.
            if (cell.marked && cell.obj.selectable) {
                first = std::min(first, cell.obj.index);
                last = std::max(last, cell.obj.index);
            }
        }
        m_rangeFirst = first;
        m_rangeLast = last;
        // Highlights every selectable cell outside the fixed rows and columns whose index falls in
        // the range, marked or not.
        for (int32_t r = 0; r < m_rowCount; ++r) {
            for (int32_t c = 0; c < m_colCount; ++c) {
                cuiSheetCell& cell = At(c, r);
                cell.highlighted = cell.obj.selectable && c >= fixedCols && r >= fixedRows &&
                                   cell.obj.index >= first && cell.obj.index <= last;
                m_highlightClean = m_highlightClean && !cell.highlighted;
            }
        }
    } else if (m_style.multiSelect == cuiSheetStyle::kLine) {
        // A mark in any column, fixed ones included, highlights the row's non-fixed columns. The
        // kNone style skips both branches and only gets the clearing above.
        for (int32_t r = 0; r < m_rowCount; ++r) {
            bool marked = false;
            for (int32_t c = 0; c < m_colCount; ++c) {
                marked = marked || Cell(c, r).marked;
            }
            for (int32_t c = 0; c < m_colCount; ++c) {
                At(c, r).highlighted = marked && c >= fixedCols;
                m_highlightClean = m_highlightClean && !(marked && c >= fixedCols);
            }
        }
    }
}

void cuiSheet::ClearSelection() {
    for (cuiSheetCell& cell : m_grid) {
        cell.marked = false;
    }
}

// Resets the anchor and the range to the current cell and repaints the whole view. When the cursor
// is off the grid, the anchor and range stay as they were.
void cuiSheet::ClearMultiSelection() {
    m_multiActive = false;
    ClearSelection();
    if (Inside(m_col, m_row)) {
        m_anchorCol = m_col;
        m_anchorRow = m_row;
        At(m_col, m_row).marked = true;
        m_rangeFirst = m_rangeLast = Cell(m_col, m_row).obj.index;
    }
    UpdateHighlight();
    if (m_view) {
        m_view->RepaintAll();
    }
}

// After a request: the range the handler set, or the current cell alone.
void cuiSheet::SelectAfterRequest(const cmcCellCapsule& capsule) {
    // The handler's range is kept only for a multi-select style with the range-changed flag set
    // and the cursor on a cell.
    const bool keepRange = m_style.multiSelect != cuiSheetStyle::kNone &&
                           (capsule.rangeState & cmcCellCapsule::kRangeChanged) != 0 &&
                           Inside(m_col, m_row);
    ClearSelection();
    if (keepRange) {
        // The handler's range, on the cells of the current cell's link.
        const int32_t link = Cell(m_col, m_row).obj.link;
        const int32_t index = Cell(m_col, m_row).obj.index;
        // The range end that is not the current cell's index becomes the anchor. Current index 7
        // in range 3–7 puts the anchor on the index-3 cell. If several cells have that index, the
        // last one in row order wins; if none has it, the anchor is unchanged.
        const int32_t otherEnd =
            index == capsule.rangeFirst ? capsule.rangeLast : capsule.rangeFirst;
        for (int32_t r = 0; r < m_rowCount; ++r) {
            for (int32_t c = 0; c < m_colCount; ++c) {
                const cmcCellObj& o = Cell(c, r).obj;
                if (o.link == link && Between(capsule.rangeFirst, capsule.rangeLast, o.index)) {
                    At(c, r).marked = true;
                    if (o.index == otherEnd) {
                        m_anchorCol = c;
                        m_anchorRow = r;
                    }
                }
            }
        }
        m_multiActive = true;
    } else if (Inside(m_col, m_row)) {
        m_multiActive = false;
        At(m_col, m_row).marked = true;
    }
    UpdateHighlight();
}
