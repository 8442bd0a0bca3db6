// The events a built sheet sends and handles, and the repaints asked for by
// events and by cell handlers.
#include <algorithm>
#include <cstdlib>

#include "runtime/cmcEvMan.h"
#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetView.h"

// With no event manager attached, the event is dropped without any effect.
void cuiSheet::SendEvent(uint32_t code, int32_t p1, int32_t p2) {
    if (m_events) {
        m_events->Send(code, p1, p2);
    }
}

// Does nothing with no view, during a build or on an empty grid. The scan starts at row and column
// 0, so fixed cells and cells scrolled past are tested too. It ends one row and one column past
// the visible range, clamped to the sheet: with lastRow 20 and 21 rows, min(21, 20) gives 20.
template <class Match>
void cuiSheet::RepaintVisible(Match match) {
    if (!m_view || m_building || m_grid.empty()) {
        return;
    }
    const cuiSheetView::Range visible = m_view->Visible();
    const int32_t lastRow = std::min(visible.lastRow + 1, m_rowCount - 1);
    const int32_t lastCol = std::min(visible.lastCol + 1, m_colCount - 1);
    for (int32_t r = 0; r <= lastRow; ++r) {
        for (int32_t c = 0; c <= lastCol; ++c) {
            if (match(Cell(c, r).obj)) {
                m_view->RepaintCell(c, r);
            }
        }
    }
}

// Answers a current-cell query, or repaints the visible cells that match the event's p2, or
// commits the editor; any other code is ignored.
void cuiSheet::OnEvent(const cmcEvent& event) {
    const int32_t p2 = event.p2;
    // kEvRepaintAll uses this on its own, so cells with no link are not repainted by it.
    auto linked = [](const cmcCellObj& o) { return o.link != cmcCellObj::kNoLink; };
    switch (event.code) {
        case kEvCurrentCell:
            // Answers only a query that names this sheet, and only while the cursor is on a cell.
            // The answer also carries a pointer to the cell object inside the grid.
            if (event.p1 == m_sheetId && Inside(m_col, m_row) && m_events) {
                const cmcCellObj& o = Cell(m_col, m_row).obj;
                const CurrentCellAnswer answer{o.category, o.link, o.index, o.userFlags,
                                               m_col,      m_row,  &o};
                m_events->AnswerData(&answer, sizeof answer);
            }
            break;
        case kEvRepaintAll:
            RepaintVisible(linked);
            break;
        case kEvRepaintCategory:
            RepaintVisible([p2](const cmcCellObj& o) { return o.category == p2; });
            break;
        case kEvRepaintLink:
            RepaintVisible([p2](const cmcCellObj& o) { return o.link == p2; });
            break;
        case kEvRepaintIndex:
            // The index filters also require a link, so an unlinked cell with a matching index is
            // skipped.
            RepaintVisible([&](const cmcCellObj& o) { return linked(o) && o.index == p2; });
            break;
        case kEvRepaintIndexUpTo:
            RepaintVisible([&](const cmcCellObj& o) { return linked(o) && o.index <= p2; });
            break;
        case kEvRepaintIndexFrom:
            RepaintVisible([&](const cmcCellObj& o) { return linked(o) && o.index >= p2; });
            break;
        case kEvCommitEdit:
            CommitEditor();
            break;
        default:
            break;
    }
}

// A capsule with no cell repaints nothing.
void cuiSheet::Invalidate(cmcCellCapsule& capsule, uint32_t mask) {
    if (!capsule.cell) {
        return;
    }
    // The predicate compares every cell against this copy of the capsule's cell.
    const cmcCellObj ref = *capsule.cell;
    // Each set mask bit adds one match rule, and a cell is repainted if any rule holds. Mask 0x06
    // repaints cells of the same category or the same link. Bit 0x10 with reference index 5 takes
    // indexes 4 to 6 of the same category. Bit 0x08 matches linked cells of any link with the same
    // index, and only when the reference has a category.
    RepaintVisible([&ref, mask](const cmcCellObj& o) {
        const bool linked = o.link != cmcCellObj::kNoLink;
        const bool sameLink = o.link == ref.link;
        const bool sameCategory = o.category == ref.category;
        return ((mask & 0x01) && sameLink && o.index == ref.index) ||
               ((mask & 0x02) && sameCategory) || ((mask & 0x04) && sameLink) ||
               ((mask & 0x08) && ref.category != cmcCellObj::kNoCategory && linked &&
                o.index == ref.index) ||
               ((mask & 0x10) && sameCategory && std::abs(o.index - ref.index) <= 1) ||
               ((mask & 0x20) && linked) || ((mask & 0x40) && linked && o.index >= ref.index) ||
               ((mask & 0x80) && linked && o.index <= ref.index);
    });
}
