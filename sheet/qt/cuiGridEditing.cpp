/*
 * Turns the sheet's editor requests into placing, filling and showing the editor widget, and hands
 * its text back as code page 932 bytes. OpenEditor scrolls the cell into view before taking its
 * rectangle, so the editor lands where the cell is shown after scrolling. LeaveEditor asks the
 * sheet to commit only while the editor is still shown.
 */
#include "sheet/qt/cuiGrid.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <string>

#include "sheet/qt/cmcQtFont.h"
#include "sheet/qt/cmcQtText.h"
#include "sheet/qt/cuiGridEditor.h"

// The in-cell editor as the sheet asks for it: placed over the cell in the
// cell's font, and committed when the focus leaves it.

void cuiGrid::OpenEditor(int32_t col, int32_t row, const std::string& text, int32_t caret,
                         int32_t selectionLength) {
    if (!Ready()) {
        return;
    }
    ShowCell(col, row);
    const cmcCellObj& obj = m_sheet->Cell(col, row).obj;
    const cmcFont* own = obj.EffectiveFont();
    // The cell's own effective font wins, then the sheet's basic cell font, then a default
    // cmcFont.
    const cmcFont font =
        own ? *own : (m_sheet->BasicCell().font ? *m_sheet->BasicCell().font : cmcFont{});
    const QFont qfont = cmcQtFont::ToQFont(font);
    QRect rect = ViewRect(col, row);
    const int lineHeight = QFontMetrics(qfont).height() + 2;
    // A single-line cell taller than one line gets a one-line editor placed by vAlign: 0 top, 1
    // centred, anything else bottom. Example: a 30-pixel cell with a 20-pixel line leaves 10
    // spare, so vAlign 1 puts the editor 5 pixels down.
    if (!obj.multiLine && rect.height() > lineHeight) {
        const int spare = rect.height() - lineHeight;
        const int offset = obj.vAlign == 0 ? 0 : obj.vAlign == 1 ? spare / 2 : spare;
        rect = QRect(rect.left(), rect.top() + offset, rect.width(), lineHeight);
    }
    m_editor->setFont(qfont);
    m_editor->setGeometry(rect);
    // The request counts bytes of code page 932; the editor counts characters.
    const auto chars = [&text](int32_t bytes) {
        // The byte offset is clamped to the text, so a negative offset counts as 0 and one past
        // the end as the whole text; decoding that prefix and counting gives the editor's
        // character position.
        const size_t end =
            static_cast<size_t>(std::clamp<int32_t>(bytes, 0, static_cast<int32_t>(text.size())));
        return static_cast<int>(cmcQtText::FromCp932(text.substr(0, end)).size());
    };
    const int start = chars(caret);
    // The selection's length in characters is the distance between its decoded end and start.
    m_editor->Start(cmcQtText::FromCp932(text), start, chars(caret + selectionLength) - start);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void cuiGrid::CloseEditor() {
    if (!m_editor->isVisible()) {
        return;
    }
    // Focus goes back to the grid only when the editor held it, so closing never pulls focus from
    // another widget.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    viewport()->update();
}

bool cuiGrid::EditorVisible() const {
    return m_editor->isVisible();
}

std::string cuiGrid::EditorText() const {
    return cmcQtText::ToCp932(m_editor->toPlainText());
}

void cuiGrid::LeaveEditor() {
    if (m_sheet && m_editor->isVisible()) {
        m_sheet->CommitEditor();
    }
}
