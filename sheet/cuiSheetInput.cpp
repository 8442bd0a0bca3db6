// What the user does on a built sheet's grid: focus and the pop-up menu that
// follows the current cell, keys, typing and the mouse.
#include "runtime/cmcEvMan.h"
#include "sheet/cmcColor.h"
#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetView.h"
#include "util/Cp932.h"

namespace {

constexpr int32_t kPageRows = 10;
constexpr int32_t kMenuEditTopLink = 19;  // the menu item whose submenu is the pop-up menu

}  // namespace

// The pop-up menu and the focus.

void cuiSheet::SwitchPopup(bool force) {
    if (!Inside(m_col, m_row)) {
        return;
    }
    const std::string stem = Cell(m_col, m_row).obj.EffectivePopupMenu();
    if (force || !m_popupShown || stem != m_popupStem) {
        m_popupStem = stem;
        m_popupShown = true;
        if (m_events) {
            // The menus drop the old items under the edit menu and offer the new ones.
            m_events->Send(kEvPopupRebuild, 0, kMenuEditTopLink);
            m_events->SendData(kEvPopupAssign, 0, kMenuEditTopLink, stem);
        }
    }
    SendEvent(kEvRefreshMenus);
}

void cuiSheet::RepaintSelected() {
    if (!m_view) {
        return;
    }
    for (int32_t r = 0; r < m_rowCount; ++r) {
        for (int32_t c = 0; c < m_colCount; ++c) {
            if (PaintedSelected(c, r)) {
                m_view->RepaintCell(c, r);
            }
        }
    }
}

void cuiSheet::FocusIn() {
    if (m_building || m_grid.empty()) {
        return;
    }
    SwitchPopup(true);
    RepaintSelected();
}

void cuiSheet::FocusOut() {
    if (m_building || m_grid.empty()) {
        return;
    }
    m_popupShown = false;
    m_popupStem.clear();
    SendEvent(kEvPopupRebuild, 0, kMenuEditTopLink);
    SendEvent(kEvRefreshMenus);
    RepaintSelected();
}

void cuiSheet::PopupCommand(int32_t linkId) {
    if (Inside(m_col, m_row)) {
        Dispatch(m_col, m_row, cmcCellCapsule::kRequestQuery, linkId);
    }
}

// Keys, typing and the mouse.

void cuiSheet::ClearStatus() {
    if (m_events) {
        m_events->SendData(kEvStatus, static_cast<int32_t>(cmcColor::kWindowText),
                           static_cast<int32_t>(cuiSheetPaint::kBtnFace), "");
    }
}

bool cuiSheet::KeyDown(Key key, bool shift, bool ctrl) {
    if (m_building || m_grid.empty()) {
        return false;
    }
    ClearStatus();
    CommitEditor();
    m_extendShift = shift;
    switch (key) {
        case Key::Right:
            if (!Move(1, 0)) {
                Dispatch(m_col, m_row, cmcCellCapsule::kRequestKeyRight, 0);
            }
            return true;
        case Key::Left:
            if (!Move(-1, 0)) {
                Dispatch(m_col, m_row, cmcCellCapsule::kRequestKeyLeft, 0);
            }
            return true;
        case Key::Down:
        case Key::Up:
            if (ctrl && !shift) {
                return false;  // pop-up command shortcuts
            }
            Move(0, key == Key::Down ? 1 : -1);
            return true;
        case Key::PageDown:
        case Key::PageUp:
            Move(0, key == Key::PageDown ? kPageRows : -kPageRows);
            return true;
        case Key::Home:
        case Key::End:
            return true;
        case Key::InputMethod:
            Dispatch(m_col, m_row, cmcCellCapsule::kRequestInputMethod, 0);
            return true;
        case Key::Enter:
        case Key::Escape:
            return false;
    }
    return false;
}

bool cuiSheet::TypeByte(uint8_t byte) {
    if (m_building || m_grid.empty()) {
        return false;
    }
    if (m_style.choiceList) {
        // A list takes no typing; Enter chooses the current entry, and Esc
        // is the list window's.
        if (byte != cmcCellCapsule::kRequestEnter) {
            return false;
        }
        Dispatch(m_col, m_row, byte, 0);
        return true;
    }
    if (m_leadByte >= 0) {
        const int32_t request = m_leadByte * 256 + byte;
        m_leadByte = -1;
        Dispatch(m_col, m_row, request, 0);
    } else if (Cp932::IsLeadByte(byte)) {
        m_leadByte = byte;
    } else {
        Dispatch(m_col, m_row, byte, 0);
    }
    return true;
}

void cuiSheet::MousePress(int32_t col, int32_t row) {
    if (!Inside(col, row)) {
        return;
    }
    // The press itself moves the cursor; only dragging with the button held
    // extends the selection from there.
    m_extendButton = false;
    SelectCell(TipOwner(col, row), row);
    m_extendButton = true;
}

void cuiSheet::MouseRelease(int32_t col, int32_t row) {
    m_extendButton = false;
    if (m_style.choiceList && col == m_col && row == m_row) {
        Dispatch(col, row, cmcCellCapsule::kRequestClick, 0);
    }
}

void cuiSheet::MouseMove(int32_t col, int32_t row) {
    if (Inside(col, row) && (m_style.choiceList || m_extendButton)) {
        SelectCell(col, row);
    }
}

void cuiSheet::DoubleClick(int32_t col, int32_t row) {
    if (col == m_col && row == m_row) {
        Dispatch(col, row, cmcCellCapsule::kRequestClick, 0);
    }
}

void cuiSheet::RightClick(int32_t col, int32_t row) {
    if (!Inside(col, row)) {
        return;
    }
    if (!m_multiActive) {
        SelectCell(TipOwner(col, row), row);
    }
    if (m_view && Inside(m_col, m_row)) {
        m_view->PopupMenu(Cell(m_col, m_row).obj.EffectivePopupMenu());
    }
}
