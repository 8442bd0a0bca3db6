/*
 * Answers every cell request of the radio document. Handle normalises the request, loads the image
 * record for the cell's category and runs any pop-up row command. Dispatch then asks a chain of
 * answerers in turn (fixed display texts, identification, menu commands, pop-up item states, then
 * the field handlers), and the first one to claim the link gives the answer. Afterwards Handle
 * asks for a repaint of the same link and, for records, of the row. It also restarts the host's
 * change timer and modified test whenever the request carried a key, an origin or a command.
 * Nothing is kept between requests; each handler object wraps only the host.
 */
#include "model/indActiveCell.h"

#include "model/cmcChType.h"
#include "model/datClipCh.h"
#include "model/indActiveCellFields.h"
#include "model/indActiveCellIds.h"
#include "model/indActiveCellRows.h"
#include "model/indDocHost.h"
#include "model/indLinkNames.h"
#include "runtime/cmcEvMan.h"
#include "sheet/cmcCellCanvas.h"
#include "sheet/cmcCellCapsule.h"
#include "sheet/cmcCellObj.h"
#include "text/cmcGTex.h"
#include "util/cmcStr.h"

namespace ids = indActiveCellIds;

namespace {

// Pop-up menu items use this category; Handle judges their requests against the owning cell's
// record.
constexpr int32_t kCategoryPopupMenu = 1;
// The address list's ChType, one of the three lists whose pop-up row range uses the fixed limit.
constexpr uint32_t kAddrList = 5;
// The pop-up states count rows up to this fixed limit, whatever the list.
constexpr int32_t kPopupRowLimit = 30;
constexpr uint16_t kThisModelCode = 0x4001;

// Line 0 names entry 0, the radio's own system; line 1 is the pattern for
// the support entries after it.
std::string ChannelName(cmcGTex& table, int32_t index) {
    if (index == 0) {
        return table.GetLine("GI_AppInd_ChNo0Base", 0);
    }
    return cmcStr::Format(table.GetLine("GI_AppInd_ChNo0Base", 1).c_str(), index);
}

bool IsListWithRows(uint32_t chType) {
    return chType == kAddrList || chType == cmcChType::kIndvList || chType == cmcChType::kGrpList;
}

}  // namespace

// Built once on first use and shared by every caller.
const cmcCellNames& indActiveCell::Names() {
    static const indLinkNames names;
    return names;
}

int32_t indActiveCell::CategoryId(std::string_view name) {
    return Names().CategoryId(name);
}

int32_t indActiveCell::LinkId(std::string_view name) {
    return Names().LinkId(name);
}

uint32_t indActiveCell::ChTypeOf(int32_t category) {
    return indLinkNames::ChTypeOf(category);
}

cmcCellLink indActiveCell::LinkFor(indDocHost& host) {
    // The callback holds a reference to host, so the host must outlive every link handed out. Each
    // call builds a fresh handler.
    return [&host](cmcCellCapsule& request, bool action) {
        return indActiveCell(host).Handle(request, action);
    };
}

int indActiveCell::HandleForCell(cmcCellObj& cell, int32_t requestCode) {
    // Every other field keeps its default, so there is no parent, canvas or invalidate callback.
    cmcCellCapsule request;
    request.cell = &cell;
    request.request = requestCode;
    return Handle(request, false);
}

int indActiveCell::Handle(cmcCellCapsule& request, bool action) {
    cmcCellObj& cell = *request.cell;
    datCh record(&m_host.CurrentImage());
    uint32_t chType = ChTypeOf(cell.category);
    // From here on, a click is handled exactly like Enter.
    if (request.request == cmcCellCapsule::kRequestClick) {
        request.request = cmcCellCapsule::kRequestEnter;
    }
    request.outText.clear();
    // Warning and error states are cleared, so only the handler answering this request can set
    // them again.
    request.state &= ~(cmcCellCapsule::kStateWarning | cmcCellCapsule::kStateError);
    // The move target starts as the cell itself, so a handler that does not move leaves focus
    // where it was.
    request.moveCategory = cell.category;
    request.moveLink = cell.link;
    request.moveIndex = cell.index;
    // A category without a ChType loads no record, so record.chType stays 0 and no row repaint is
    // asked for.
    if (chType != 0) {
        record.Load(chType, static_cast<uint32_t>(cell.index));
    }
    bool commandRan = RunPopupCommand(request, record, chType);
    // The record loaded above is replaced by the owner's, so every pop-up item state reflects the
    // owning cell's row.
    if (cell.category == kCategoryPopupMenu && request.parent != nullptr &&
        request.parent->cell != nullptr) {
        // A pop-up item judges the cell whose menu it is.
        const cmcCellObj& owner = *request.parent->cell;
        record.Load(ChTypeOf(owner.category), static_cast<uint32_t>(owner.index));
    }
    // A pop-up row command that ran is the whole answer, and nothing is dispatched.
    int result = commandRan ? 0 : Dispatch(request, record);
    // For a cell with a record the mask is 1 | 8 = 9; without one it is 1.
    uint32_t mask = kRepaintSameLink | (record.chType != 0 ? kRepaintSameRow : 0);
    if (action && request.invalidate) {
        request.invalidate(request, mask);
    }
    // A bare drawing query, with all three fields zero, leaves modification tracking alone.
    if (request.request != 0 || request.origin != 0 || request.command != 0) {
        m_host.RestartChangeTimer();
        m_host.TestModified();
    }
    return result;
}

bool indActiveCell::RunPopupCommand(cmcCellCapsule& request, datCh& record, uint32_t chType) {
    // The Edit item becomes Enter on the cell and its command is cleared. Returning false lets
    // Dispatch open the cell's editor as if Enter had been pressed.
    if (request.command == ids::kPMenuEdit) {
        request.request = cmcCellCapsule::kRequestEnter;
        request.command = 0;
        return false;
    }
    indActiveCellRows rows(m_host);
    // Any command the row helper does not run falls through to normal dispatch.
    if (!rows.Run(request.command, request, chType)) {
        return false;
    }
    bool shifted = request.command == ids::kPMenuCarryUp ||
                   request.command == ids::kPMenuCarryDown || request.command == ids::kPMenuDelete;
    // A row shift in ChType 8 also sends a refresh-all event; other ChTypes rely on the repaint
    // mask.
    if (shifted && chType == 8) {
        m_host.Events().Send(indActiveCellRows::kEvRefreshAll, 0, 0);
    }
    // Reloads so that later steps see the rows after the change.
    record.Reload();
    return true;
}

int indActiveCell::Dispatch(cmcCellCapsule& request, datCh& record) {
    int32_t link = request.cell->link;
    if (link == ids::kNull || link == cmcCellObj::kNoLink) {
        return 0;
    }
    // Order matters: the first answerer to claim the link wins, and Dispatch returns 0 whatever
    // that answerer did.
    if (AnswerDisplay(request) || AnswerInfo(request) || AnswerCommand(request) ||
        AnswerPopupItem(request, record)) {
        return 0;
    }
    int result = 0;
    // The field handlers come last, and their result, such as 2 to open the editor, is the one
    // passed back.
    if (indActiveCellFields(m_host, request, record).Answer(result)) {
        return result;
    }
    switch (link) {
        case ids::kGrpListValid:
        case ids::kGrpListTxSelCallVoiceDisp:
        case ids::kGrpListTxSelCallDataDisp:
        case ids::kGrpListGpsDisp:
        case ids::kDigCallReplyType:
        case ids::kDigCallReplyWaitTime:
        case ids::kDigCallReSendNum:
            return 0;  // these answer with nothing at all
        default:
            break;
    }
    // A link nobody claims shows its number followed by "*Yet*", for example "412 *Yet*".
    request.outText = cmcStr::Format("%d *Yet*", link);
    return 0;
}

// Links that show a text of their own or of their index.
bool indActiveCell::AnswerDisplay(cmcCellCapsule& request) {
    const cmcCellObj& cell = *request.cell;
    int32_t index = cell.index;
    switch (cell.link) {
        case ids::kFlex0:
        case ids::kFlex1:
        case ids::kFlex2:
        case ids::kFlex3:
        case ids::kFlexMark:
        case ids::kFlexAfterConvDisp:
        case ids::kFlexDigKey:
            // Flex links show the text given in the cell's own description.
            request.outText = std::string(cell.DisplayText());
            return true;
        case ids::kMiscNo0Base:
            request.outText = cmcStr::Format("%d", index);
            return true;
        case ids::kMiscNo1Base:
        case ids::kMiscChNo1Base:
            request.outText = cmcStr::Format("%d", index + 1);
            return true;
        case ids::kMiscNoNBase:
            // Index 64 shows 0 and index 70 shows 6.
            request.outText = cmcStr::Format("%d", index - 64);
            return true;
        case ids::kMiscChNo0Base:
            request.outText = ChannelName(m_host.Table(), index);
            return true;
        case ids::kMiscSChNo1Base:
            // Index 30 shows "S1".
            request.outText = cmcStr::Format("S%d", index - 29);
            return true;
        case ids::kMiscQuarterPillar:
            DrawQuarterPillar(request);
            return true;
        case ids::kMchNo:
            // Padded to three places: index 4 shows "  5".
            request.outText = cmcStr::Format("%3d", index + 1);
            return true;
        case ids::kMchNoI:
        case ids::kMchNoG:
            request.outText = cmcStr::Format("%2d", index + 1);
            return true;
        default:
            return false;
    }
}

// The program's and the radio's identification.
bool indActiveCell::AnswerInfo(cmcCellCapsule& request) {
    cmcGTex& table = m_host.Table();
    const indDocHost::RadioInfo& info = m_host.RadioInformation();
    switch (request.cell->link) {
        case ids::kAppInfoTitle:
            request.outText = table.GetLine("GI_Sys_AppTitle", 0);
            return true;
        case ids::kAppInfoRevision:
            request.outText = "Revision " + m_host.RevisionText();
            return true;
        case ids::kAppInfoSubTitle:
            request.outText =
                cmcStr::Format(table.GetLine("GI_AppInd_SubTitle", 0).c_str(),
                               table.GetLine("GI_AppInd_Model", m_host.ModelIndex()).c_str());
            return true;
        case ids::kCloneInfoModel:
            request.outText =
                table.GetLine("GI_AppInd_Model", m_host.RadioModelCode() == kThisModelCode ? 0 : 2);
            return true;
        case ids::kCloneInfoModelNo:
        case ids::kCloneInfoExtraNo: {
            uint16_t code = request.cell->link == ids::kCloneInfoModelNo ? m_host.RadioModelCode()
                                                                         : m_host.RadioExtraCode();
            // High byte then low byte in hex: 0x4001 shows "4001".
            request.outText = cmcStr::Format("%02X%02X", code >> 8, code & 0xFF);
            return true;
        }
        case ids::kCloneInfoRevision:
            // info[1] = 1 and info[2] = 0x23 give "1.2"; the low nibble of info[2] is not shown.
            request.outText = cmcStr::Format("%X.%X", info[1], info[2] >> 4);
            return true;
        case ids::kCloneInfoVersion:
            // Bytes 1, 2, 3 and 4 in info[3..6] give "1.02.304".
            request.outText = cmcStr::Format("%X.%02X.%X%02X", info[3], info[4], info[5], info[6]);
            return true;
        case ids::kCloneInfoMapRevClone:
            request.outText = cmcStr::Format("%d", info[7]);
            return true;
        case ids::kCloneInfoMapRevAdj:
            request.outText = cmcStr::Format("%d", info[8]);
            return true;
        case ids::kCloneInfoAdjSpecRev:
            request.outText = cmcStr::Format("%d", info[9]);
            return true;
        default:
            return false;
    }
}

// Menu, toolbar and tree items: state on every request, the command only on
// execute.
bool indActiveCell::AnswerCommand(cmcCellCapsule& request) {
    cmcCellObj& cell = *request.cell;
    // The sheet link is claimed on every request, but the sheet is called only on Enter with a
    // non-empty argument.
    if (cell.link == ids::kCallSheet) {
        if (request.request == cmcCellCapsule::kRequestEnter && cell.argument &&
            !cell.argument->empty()) {
            m_host.CallSheet(*cell.argument);
        }
        return true;
    }
    const bool menu = (cell.link >= ids::kMenuFirst && cell.link <= ids::kMenuLast) ||
                      (cell.link >= ids::kMenuLaterFirst && cell.link <= ids::kMenuLaterLast);
    if (!menu) {
        return false;
    }
    // These four links are claimed with neither a state nor an executed command.
    if (cell.link == ids::kMenuOptionCsm || cell.link == ids::kMenuOptionAtis ||
        cell.link == ids::kMenuModel2 || cell.link == ids::kMenuModel3) {
        return true;
    }
    // When the host gives no state, the text shows the link number with "*Yet*". Enter still
    // executes the command.
    if (!m_host.CommandState(cell.link, request)) {
        request.outText = cmcStr::Format("%d *Yet*", cell.link);
    }
    if (request.request == cmcCellCapsule::kRequestEnter) {
        m_host.ExecuteCommand(cell.link, request);
    }
    return true;
}

// Pop-up item states, judged on the owning cell's row and the clipboard.
bool indActiveCell::AnswerPopupItem(cmcCellCapsule& request, const datCh& record) {
    cmcCellObj& cell = *request.cell;
    // Relies on the pop-up ids running contiguously from NoItem to AllOff.
    if (cell.link < ids::kPMenuNoItem || cell.link > ids::kPMenuAllOff) {
        return false;
    }
    const cmcCellObj* owner = request.parent != nullptr ? request.parent->cell : nullptr;
    // Without an owning cell, row 0 is judged.
    int32_t row = owner != nullptr ? owner->index : 0;
    uint32_t chType = record.chType;
    cmcChType::Range range = cmcChType::GetRange(chType);
    int32_t first = static_cast<int32_t>(range.first);
    // The fixed row limit serves the lists with rows; others use their range.
    int32_t end = IsListWithRows(chType) ? kPopupRowLimit : static_cast<int32_t>(range.last) + 1;
    bool outside = row < first || row >= end;
    bool disabled = false;
    switch (cell.link) {
        case ids::kPMenuNoItem:
            disabled = true;
            // NoItem is always disabled, and stays visible only when the edit menu has exactly one
            // item.
            if (m_host.EditMenuItemCount() != 1) {
                cell.userFlags |= kFlagHidden;
            }
            break;
        case ids::kPMenuEdit:
            disabled = owner != nullptr && (owner->userFlags & kFlagReadOnly) != 0;
            break;
        case ids::kPMenuCopy:
        case ids::kPMenuClear:
        case ids::kPMenuDelete:
        case ids::kPMenuInsert:
            disabled = outside;
            break;
        case ids::kPMenuPaste:
            // Paste needs clipboard content that fits this ChType, and a row inside the range.
            disabled = !m_host.Clipboard().CanPaste(chType) || outside;
            break;
        case ids::kPMenuCarryUp:
            disabled = row <= first;
            break;
        case ids::kPMenuCarryDown:
            disabled = row + 1 >= end;
            break;
        default:
            break;  // set-all: no state
    }
    // Flags are only added here, not cleared.
    if (disabled) {
        cell.userFlags |= kFlagDisabled;
    }
    return true;
}

void indActiveCell::DrawQuarterPillar(cmcCellCapsule& request) {
    // With no canvas, as in HandleForCell, nothing is drawn.
    if (request.canvas == nullptr) {
        return;
    }
    cmcRect band = request.rect;
    // Fills the lower three tenths: a rect from 0 to 20 gets top 14, so 6 pixels are filled grey.
    band.top = band.bottom - 3 * (band.bottom - band.top) / 10;
    static_cast<cmcCellCanvas*>(request.canvas)->FillRect(band, kGrey);
}
