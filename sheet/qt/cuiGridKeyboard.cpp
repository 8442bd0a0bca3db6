#include "sheet/qt/cuiGrid.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <optional>
#include <string>

#include "sheet/qt/cuiGridEditor.h"
#include "sheet/qt/cuiGridKeys.h"
#include "util/Cp932.h"

// Keys, typing and input-method composition that reach the grid; the open
// in-cell editor takes its own.

void cuiGrid::keyPressEvent(QKeyEvent* event) {
    if (!Ready()) {
        event->ignore();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const std::optional<cuiSheet::Key> key = cuiGridKeys::KeyOf(event->key());
    if (key && *key != cuiSheet::Key::Enter && *key != cuiSheet::Key::Escape) {
        if (!m_sheet->KeyDown(*key, shift, ctrl)) {
            event->ignore();
        }
        return;
    }
    m_sheet->ClearStatus();  // any key does, typed or not
    const int control = cuiGridKeys::ControlByteOf(*event);
    if (control >= 0) {
        if (!m_sheet->TypeByte(static_cast<uint8_t>(control))) {
            event->ignore();  // Esc on a choice list closes its window
        }
        return;
    }
    const QString text = event->text();
    const bool typed =
        !text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typed) {
        event->ignore();  // function keys and shortcuts belong to the window
        return;
    }
    TypeText(text);
}

void cuiGrid::TypeText(const QString& text) {
    for (qsizetype i = 0; i < text.size() && m_sheet; ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const std::optional<std::string> bytes = Cp932::FromUtf8(text.mid(i, length).toStdString());
        if (!bytes) {
            return;  // a character the radio's code page cannot hold
        }
        for (const char byte : *bytes) {
            m_sheet->TypeByte(static_cast<uint8_t>(byte));
        }
        i += length - 1;
        if (m_editor->isVisible()) {
            // The first character opened the editor: the rest is the editor's.
            m_editor->insertPlainText(text.mid(i + 1));
            return;
        }
    }
}

void cuiGrid::inputMethodEvent(QInputMethodEvent* event) {
    if (!Ready() || (event->preeditString().isEmpty() && event->commitString().isEmpty())) {
        event->ignore();
        return;
    }
    // A composition starting on the grid is the input-method key: the cell
    // may open its editor, which then takes the composition over.
    m_composing = true;
    m_sheet->KeyDown(cuiSheet::Key::InputMethod);
    m_composing = false;
    if (m_editor->isVisible()) {
        QApplication::sendEvent(m_editor, event);
    } else if (!event->commitString().isEmpty()) {
        TypeText(event->commitString());
    }
    event->accept();
}

QVariant cuiGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle && Ready() && m_sheet->CurrentCol() < m_sheet->ColCount() &&
        m_sheet->CurrentRow() < m_sheet->RowCount()) {
        return ViewRect(m_sheet->CurrentCol(), m_sheet->CurrentRow());
    }
    if (query == Qt::ImEnabled) {
        return true;
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}
