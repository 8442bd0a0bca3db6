// The in-cell editor of a built sheet: the view hosts it, the sheet decides
// when it opens and hands its text to the cell's link.
#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetView.h"

void cuiSheet::OpenEditor(int32_t col, int32_t row, const std::string& text, int32_t caret,
                          int32_t selectionLength) {
    if (!m_view || !Inside(col, row)) {
        return;
    }
    ClearMultiSelection();
    ChangeCursor(col, row);
    m_editCol = col;
    m_editRow = row;
    m_view->OpenEditor(col, row, text, caret, selectionLength);
}

void cuiSheet::CommitEditor() {
    if (!m_view || !m_view->EditorVisible()) {
        return;
    }
    const std::string text = m_view->EditorText();
    // Hidden before the request so that a handler refusing the text can
    // open the editor again.
    m_view->CloseEditor();
    Dispatch(m_editCol, m_editRow, cmcCellCapsule::kRequestEnter, 0, text);
}

bool cuiSheet::EditorKey(Key key) {
    if (!m_view) {
        return false;
    }
    switch (key) {
        case Key::Enter:
            CommitEditor();
            return true;
        case Key::Up:
        case Key::Down:
            CommitEditor();
            Move(0, key == Key::Down ? 1 : -1);
            return true;
        case Key::PageUp:
        case Key::PageDown:
            CommitEditor();
            return KeyDown(key);
        case Key::Escape:
            m_view->CloseEditor();
            return true;
        default:
            return false;
    }
}

void cuiSheet::ReopenEditor(cmcCellCapsule& capsule) {
    if (Inside(m_col, m_row) && capsule.cell == &Cell(m_col, m_row).obj) {
        OpenEditor(m_col, m_row, capsule.outText, capsule.caretPosition, capsule.selectionLength);
    }
}
