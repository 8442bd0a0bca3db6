/*
 * Maps Qt key codes onto the sheet's named keys and onto the control bytes a key types. KeyOf
 * ignores modifiers and names only movement keys, Enter and Escape. ControlByteOf checks Enter,
 * Backspace and Escape before the Ctrl+letter case, so those three give their byte whatever
 * modifiers are held.
 */
#include "sheet/qt/cuiGridKeys.h"

#include <QKeyEvent>

namespace cuiGridKeys {

std::optional<cuiSheet::Key> KeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Right:
            return cuiSheet::Key::Right;
        case Qt::Key_Left:
            return cuiSheet::Key::Left;
        case Qt::Key_Down:
            return cuiSheet::Key::Down;
        case Qt::Key_Up:
            return cuiSheet::Key::Up;
        case Qt::Key_PageDown:
            return cuiSheet::Key::PageDown;
        case Qt::Key_PageUp:
            return cuiSheet::Key::PageUp;
        case Qt::Key_Home:
            return cuiSheet::Key::Home;
        case Qt::Key_End:
            return cuiSheet::Key::End;
        // Main Return and keypad Enter both become Enter.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return cuiSheet::Key::Enter;
        case Qt::Key_Escape:
            return cuiSheet::Key::Escape;
        default:
            return std::nullopt;
    }
}

int ControlByteOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers others = Qt::AltModifier | Qt::MetaModifier;
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The ASCII codes for carriage return, backspace and escape.
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
    }
    // Ctrl with a letter, Shift allowed but not Alt or Meta, gives the letter's position: Ctrl+A
    // is 1, Ctrl+C is 3, Ctrl+Z is 26.
    if ((event.modifiers() & Qt::ControlModifier) && !(event.modifiers() & others) &&
        event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        return event.key() - Qt::Key_A + 1;
    }
    return -1;
}

}  // namespace cuiGridKeys
