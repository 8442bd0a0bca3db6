// Requests of a built sheet to its link: the capsule a cell's handler gets,
// a choice list's answer to its owner, and the repeats a handler asks for.
#include <algorithm>

#include "runtime/cmcTimerHost.h"
#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetView.h"

namespace {

// The first repeat waits 30 ms and each later one waits 6 ms less: 30, 24, 18, 12, 6. After that
// the delay is 0 and repeats run back to back in RepeatTick's loop.
constexpr int32_t kRepeatFirstDelayMs = 30;
constexpr int32_t kRepeatDelayStepMs = 6;

}  // namespace

// The capsule is reset first, so nothing from an earlier request carries over. The host is the
// view when there is one, else the sheet. Outside line mode, the range is the cell indexes of the
// anchor and the cursor in order: anchor index 7 and cursor index 3 give 3..7. The range fields
// are set only when both cells lie inside the grid.
void cuiSheet::PrepareCapsule(int32_t col, int32_t row, cmcCellCapsule& capsule) {
    capsule.Reset();
    capsule.parent = m_parentCapsule.get();
    void* host = m_view ? static_cast<void*>(m_view) : static_cast<void*>(this);
    capsule.sender = host;
    capsule.editHost = host;
    capsule.cell = &At(col, row).obj;
    capsule.rect = CellRect(col, row);
    capsule.context = m_context;
    capsule.sheet = this;
    capsule.state = (col == m_col && row == m_row ? cmcCellCapsule::kStateCurrent : 0u) |
                    (m_printing ? cmcCellCapsule::kStatePrinting : 0u);
    capsule.rangeState = m_multiActive ? cmcCellCapsule::kRangeActive : 0u;
    if (m_style.multiSelect == cuiSheetStyle::kLine) {
        capsule.rangeFirst = m_rangeFirst;
        capsule.rangeLast = m_rangeLast;
    } else if (Inside(m_anchorCol, m_anchorRow) && Inside(m_col, m_row)) {
        const int32_t a = Cell(m_anchorCol, m_anchorRow).obj.index;
        const int32_t b = Cell(m_col, m_row).obj.index;
        capsule.rangeFirst = std::min(a, b);
        capsule.rangeLast = std::max(a, b);
    }
    capsule.invalidate = cmcMethod<cmcCellCapsule&, uint32_t>(this, &cuiSheet::Invalidate);
    capsule.reopenEditor = cmcMethod<cmcCellCapsule&>(this, &cuiSheet::ReopenEditor);
}

// Returns kDone while building or on an empty grid. A choice list bypasses repeats entirely. The
// caller gets the first result only. When the handler asks for a repeat, FinishDispatch is left to
// RepeatTick, which runs it once the repeats end. Without a sheet timer host, the current one is
// adopted.
int cuiSheet::Dispatch(int32_t col, int32_t row, int32_t request, int32_t command,
                       const std::optional<std::string>& text) {
    if (m_building || m_grid.empty()) {
        return cmcCellLinkResult::kDone;
    }
    CheckCell(col, row);
    if (m_style.choiceList) {
        return SendChoice(col, row, request);
    }
    cmcCellCapsule capsule;
    const int result = SendOnce(col, row, request, command, text, capsule);
    if (capsule.repeatRequest != 0) {
        if (m_timers == nullptr && cmcTimerHost::HasCurrent()) {
            m_timers = &cmcTimerHost::Current();
        }
        if (m_repeat.timer != 0) {
            m_timers->StopTimer(m_repeat.timer);  // a new request replaces a pending repeat
        }
        m_repeat = Repeat{0, col, row, capsule.repeatRequest, kRepeatFirstDelayMs};
        if (m_timers) {
            m_repeat.timer = m_timers->StartTimer(static_cast<uint32_t>(m_repeat.delay),
                                                  [this] { RepeatTick(); });
            if (m_repeat.timer != 0) {
                return result;
            }
        }
        m_repeat.delay = 0;  // no host to wait on: repeat at once
        RepeatTick();
        return result;
    }
    FinishDispatch(capsule);
    return result;
}

// The timer that fired is stopped and cleared first. Each round repaints and resends the stored
// request, and a handler may return a different nonzero request to continue with. When no timer
// can be started, or the delay has reached 0, the loop runs on at once until the handler stops
// asking. The last capsule is then finished.
void cuiSheet::RepeatTick() {
    if (m_repeat.timer != 0) {
        m_timers->StopTimer(m_repeat.timer);
        m_repeat.timer = 0;
    }
    cmcCellCapsule capsule;
    while (true) {
        if (m_view) {
            m_view->RepaintAll();
        }
        SendOnce(m_repeat.col, m_repeat.row, m_repeat.request, 0, std::nullopt, capsule);
        if (capsule.repeatRequest == 0) {
            break;
        }
        m_repeat.request = capsule.repeatRequest;
        m_repeat.delay = std::max(0, m_repeat.delay - kRepeatDelayStepMs);
        if (m_repeat.delay > 0 && m_timers) {
            m_repeat.timer = m_timers->StartTimer(static_cast<uint32_t>(m_repeat.delay),
                                                  [this] { RepeatTick(); });
            if (m_repeat.timer != 0) {
                return;
            }
        }
    }
    FinishDispatch(capsule);
}

// Text from the editor overrides the request argument: it is always sent as a query with editor
// origin. A move request moves and scrolls only when the linked cell is found, but the range is
// taken from the capsule either way. The editor opens on the cursor cell as it is after any such
// move.
int cuiSheet::SendOnce(int32_t col, int32_t row, int32_t request, int32_t command,
                       const std::optional<std::string>& text, cmcCellCapsule& capsule) {
    PrepareCapsule(col, row, capsule);
    capsule.request = request;
    capsule.command = command;
    if (text) {
        capsule.origin = cmcCellCapsule::kOriginEditor;
        capsule.request = cmcCellCapsule::kRequestQuery;
        capsule.inText = *text;
    }
    const int result = m_link ? m_link(capsule, true) : cmcCellLinkResult::kDone;
    if (capsule.moveRequest != 0) {
        int32_t c = 0;
        int32_t r = 0;
        if (FindLinked(capsule.moveLink, capsule.moveIndex, capsule.moveCategory, true, c, r)) {
            ChangeCursor(c, r);
            ScrollForCursor();
        }
        m_rangeFirst = capsule.rangeFirst;
        m_rangeLast = capsule.rangeLast;
    }
    if (result == cmcCellLinkResult::kChoiceListOpened) {
        ClearMultiSelection();
    } else if (result == cmcCellLinkResult::kOpenEditor) {
        OpenEditor(m_col, m_row, capsule.outText, capsule.caretPosition, capsule.selectionLength);
    }
    return result;
}

// Only Enter and Click reach the link; every other request gives kDone. The link gets a copy of
// the owner's capsule whose parent is the chosen entry's capsule. That entry exists only during
// this call.
int cuiSheet::SendChoice(int32_t col, int32_t row, int32_t request) {
    if (request != cmcCellCapsule::kRequestEnter && request != cmcCellCapsule::kRequestClick) {
        return cmcCellLinkResult::kDone;
    }
    cmcCellCapsule entry;
    PrepareCapsule(col, row, entry);
    cmcCellCapsule owner = m_parentCapsule ? *m_parentCapsule : cmcCellCapsule{};
    owner.parent = &entry;
    owner.origin = cmcCellCapsule::kOriginChoice;
    const int result = m_link ? m_link(owner, true) : cmcCellLinkResult::kDone;
    if (m_view) {
        m_view->ChoiceMade();
    }
    return result;
}

// Selection, repaint and menu refresh run once per request, after its last repeat.
void cuiSheet::FinishDispatch(const cmcCellCapsule& capsule) {
    SelectAfterRequest(capsule);
    if (m_view) {
        m_view->RepaintAll();
    }
    SendEvent(kEvRefreshMenus);
}
