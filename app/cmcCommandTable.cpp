/*
 * Maps menu and toolbar link ids to commands and serves both sides of an item: the state it shows
 * and what choosing it does. The constructor turns each resource name into a link id with
 * indActiveCell::LinkId and stores it with its Command in m_entries. State and Execute look a link
 * up with Find and hand the command to SetStates or Run. SetStates writes flags and captions into
 * the request's cell from settings, the document and the window-side Actions. Run changes settings
 * or the document directly, or forwards to Actions; links not in the table are ignored by Execute
 * and reported as false by State.
 */
#include "app/cmcCommandTable.h"

#include "app/cmcDocument.h"
#include "files/indEnviron.h"
#include "model/indActiveCell.h"
#include "runtime/cmcEvMan.h"
#include "sheet/cmcCellCapsule.h"
#include "sheet/cmcCellObj.h"
#include "sheet/cuiMenu.h"
#include "sheet/cuiMenuItem.h"

// The commands the table knows. Each has one entry in the constructor's name list, and Run has a
// case for every one of them.
enum class cmcCommandTable::Command {
    New,
    Open,
    Save,
    SaveAs,
    Import,
    Export,
    PrintCurrent,
    PrintAll,
    Recent,
    Exit,
    EditTop,
    FontSize,
    ToolBar,
    PortCom,
    PortUsb,
    SpeedHigh,
    ComList1,
    ComList2,
    Search,
    SelfId,
    EditorRun,
    FreqEditable,
    CloneRead,
    CloneWrite,
    MemWrite,
    CloneInfo,
    Model1,
    About,
    Contents,
    Undo,
    Redo,
    Language,
    CompareFile,
    CompareRadio,
    ConnectionTest,
    History,
};

namespace {

// The import/export/print-current items need a sheet that supports them.
constexpr int32_t kNoListKind = 5;

// Sets or clears one bit of the cell's user flags and leaves the others. The complement is cast
// back to uint16_t because ~ on a uint16_t yields an int.
void SetFlag(cmcCellObj& cell, uint16_t flag, bool on) {
    if (on) {
        cell.userFlags |= flag;
    } else {
        cell.userFlags &= static_cast<uint16_t>(~flag);
    }
}

// Flips a 0/1 setting: any nonzero value, 2 for instance, becomes 0, and 0 becomes 1.
void Toggle(int32_t& setting) {
    setting = setting != 0 ? 0 : 1;
}

}  // namespace

cmcCommandTable::cmcCommandTable(cmcDocument& document, indEnviron& settings, cmcEvMan& events,
                                 Actions& actions)
    : m_document(document), m_settings(settings), m_events(events), m_actions(actions) {
    // Resource names of the items, each paired with the command it runs. The order here is the
    // order in which Find searches.
    const std::pair<const char*, Command> names[] = {
        {"CL_Menu_File_New", Command::New},
        {"CL_Menu_File_Open", Command::Open},
        {"CL_Menu_File_Save", Command::Save},
        {"CL_Menu_File_SaveAs", Command::SaveAs},
        {"CL_Menu_File_Import", Command::Import},
        {"CL_Menu_File_Export", Command::Export},
        {"CL_Menu_File_Print_Current", Command::PrintCurrent},
        {"CL_Menu_File_Print_All", Command::PrintAll},
        {"CL_Menu_File_Recent", Command::Recent},
        {"CL_Menu_File_Exit", Command::Exit},
        {"CL_Menu_Edit_Top", Command::EditTop},
        {"CL_Menu_View_FontSize", Command::FontSize},
        {"CL_Menu_View_ToolBar", Command::ToolBar},
        {"CL_Menu_Port_Com", Command::PortCom},
        {"CL_Menu_Port_Usb", Command::PortUsb},
        {"CL_Menu_Port_SpeedHigh", Command::SpeedHigh},
        {"CL_Menu_Port_ComList1", Command::ComList1},
        {"CL_Menu_Port_ComList2", Command::ComList2},
        {"CL_Menu_Port_Search", Command::Search},
        {"CL_Menu_Option_SelfId", Command::SelfId},
        {"CL_Menu_Option_Font", Command::EditorRun},
        {"CL_Menu_Optionl_MchFreqEditable", Command::FreqEditable},
        {"CL_Menu_Clone_Read", Command::CloneRead},
        {"CL_Menu_Clone_Write", Command::CloneWrite},
        {"CL_Menu_Clone_MemWrite", Command::MemWrite},
        {"CL_Menu_Clone_Info", Command::CloneInfo},
        {"CL_Menu_Model_1", Command::Model1},
        {"CL_Menu_Help_About", Command::About},
        {"CL_Menu_Help_Contents", Command::Contents},
        {"CL_Menu_Edit_Undo", Command::Undo},
        {"CL_Menu_Edit_Redo", Command::Redo},
        {"CL_Menu_View_Language", Command::Language},
        {"CL_Menu_File_Compare", Command::CompareFile},
        {"CL_Menu_Clone_Compare", Command::CompareRadio},
        {"CL_Menu_Clone_Doctor", Command::ConnectionTest},
        {"CL_Menu_File_History", Command::History},
    };
    // Link ids are derived from the names once, here, so later lookups compare integers only. If
    // two names gave the same id, Find would return the earlier entry.
    for (const auto& [name, command] : names) {
        m_entries.push_back({indActiveCell::LinkId(name), command});
    }
}

// Linear search over the entries; returns nullptr when no entry carries the link.
const cmcCommandTable::Entry* cmcCommandTable::Find(int32_t link) const {
    for (const Entry& entry : m_entries) {
        if (entry.link == link) {
            return &entry;
        }
    }
    return nullptr;
}

bool cmcCommandTable::State(int32_t link, cmcCellCapsule& request) {
    const Entry* entry = Find(link);
    // A null cell is refused here because SetStates dereferences request.cell without checking it.
    if (entry == nullptr || request.cell == nullptr) {
        return false;
    }
    // Commands with no state case still return true: the link is known, and the cell is simply
    // left unchanged.
    SetStates(entry->command, request);
    return true;
}

// Unknown links are dropped without a result. Unlike State, a null cell is allowed here, and Run
// then reads its index as 0.
void cmcCommandTable::Execute(int32_t link, cmcCellCapsule& request) {
    if (const Entry* entry = Find(link)) {
        Run(entry->command, request);
    }
}

// Each case derives one flag from the current state and rewrites it on every call, so an item
// shows the latest settings whenever it is asked. index is the cell's own number. It tells apart
// items that share one link, such as the font-size entries, where only the item whose index equals
// fontSizePercent is checked.
void cmcCommandTable::SetStates(Command command, cmcCellCapsule& request) {
    cmcCellObj& cell = *request.cell;
    const int32_t index = cell.index;
    switch (command) {
        // Import, Export and PrintCurrent are disabled when no sheet is shown or the shown sheet
        // lacks support. Because of the short-circuit ||, the sheet queries run only when
        // SheetShown is true.
        case Command::Import:
            SetFlag(cell, cuiMenuItem::kFlagDisabled,
                    !m_actions.SheetShown() || !m_actions.ShownSheetImportable());
            break;
        case Command::Export:
            SetFlag(cell, cuiMenuItem::kFlagDisabled,
                    !m_actions.SheetShown() || !m_actions.ShownSheetExportable());
            break;
        case Command::PrintCurrent:
            SetFlag(cell, cuiMenuItem::kFlagDisabled,
                    !m_actions.SheetShown() || !m_actions.ShownSheetPrintable());
            break;
        case Command::Recent:
            // Recent entries take their caption, enabled state and visibility from the document by
            // index. kFlagCaptionReplaced marks that cell.text now holds the caption to show.
            cell.text = m_document.RecentCaption(index);
            SetFlag(cell, cuiMenuItem::kFlagCaptionReplaced, true);
            SetFlag(cell, cuiMenuItem::kFlagDisabled, !m_document.RecentEnabled(index));
            SetFlag(cell, cuiMenuItem::kFlagHidden, !m_document.RecentVisible(index));
            break;
        case Command::EditTop:
            // Asked on every request: the item gets the empty pop-up body until
            // a sheet hands it the current cell's menu.
            if (m_actions.MainMenuHas(cell.link)) {
                // The event carries the item's link and the kNoItemMenu body. Nothing is posted
                // when the main menu has no item with this link.
                m_events.PostData(cuiMenu::kEventAttachSub, 0, cell.link, kNoItemMenu);
            }
            break;
        case Command::FontSize:
            SetFlag(cell, cuiMenuItem::kFlagChecked, index == m_settings.fontSizePercent);
            break;
        case Command::ToolBar:
            SetFlag(cell, cuiMenuItem::kFlagChecked, m_settings.toolbarVisible != 0);
            break;
        case Command::PortCom:
            SetFlag(cell, cuiMenuItem::kFlagChecked, index == m_settings.comPort);
            break;
        case Command::PortUsb:
            // Any port number above 4 checks the USB item. So comPort 5 checks it, while comPort 3
            // checks only the PortCom item whose index is 3.
            SetFlag(cell, cuiMenuItem::kFlagChecked, m_settings.comPort > 4);
            break;
        case Command::SpeedHigh:
            SetFlag(cell, cuiMenuItem::kFlagChecked, index == m_settings.comSpeedHigh);
            break;
        case Command::SelfId:
            SetFlag(cell, cuiMenuItem::kFlagChecked, m_settings.incrementId != 0);
            break;
        case Command::FreqEditable:
            SetFlag(cell, cuiMenuItem::kFlagChecked, m_settings.freqEditable != 0);
            break;
        case Command::Model1:
            // Checked for model type 0, the one Model1 selects in Run.
            SetFlag(cell, cuiMenuItem::kFlagChecked, m_settings.modelType == 0);
            break;
        case Command::Undo:
            SetFlag(cell, cuiMenuItem::kFlagDisabled, !m_document.CanUndo());
            break;
        case Command::Redo:
            SetFlag(cell, cuiMenuItem::kFlagDisabled, !m_document.CanRedo());
            break;
        case Command::Language:
            SetFlag(cell, cuiMenuItem::kFlagChecked, index == m_settings.language);
            break;
        // Commands that only act, such as Open or About, leave the cell untouched.
        default:
            break;
    }
}

// Each command either changes the document or a setting directly, posts or sends an event, or
// calls the window side through m_actions. A request without a cell gives index 0, which Recent,
// FontSize, PortCom, SpeedHigh and Language then use as their value.
void cmcCommandTable::Run(Command command, cmcCellCapsule& request) {
    const int32_t index = request.cell != nullptr ? request.cell->index : 0;
    switch (command) {
        case Command::New:
            m_actions.NewCommand();
            break;
        case Command::Open:
            m_actions.OpenCommand();
            break;
        case Command::Save:
            m_actions.SaveCommand();
            break;
        case Command::SaveAs:
            m_actions.SaveAsCommand();
            break;
        case Command::Import:
        case Command::Export:
            // Import and Export run only when a sheet is shown and its kind is not kNoListKind.
            // The kind is asked for again and handed to ImportCommand or ExportCommand.
            if (m_actions.SheetShown() && m_actions.ShownSheetKind() != kNoListKind) {
                const int32_t kind = m_actions.ShownSheetKind();
                command == Command::Import ? m_actions.ImportCommand(kind)
                                           : m_actions.ExportCommand(kind);
            }
            break;
        case Command::PrintCurrent:
            // false prints only the shown sheet; true, passed as allSheets, prints every sheet.
            m_actions.PrintCommand(false);
            break;
        case Command::PrintAll:
            m_actions.PrintCommand(true);
            break;
        case Command::Recent:
            m_actions.RecentCommand(index);
            break;
        case Command::Exit:
            m_actions.ExitCommand();
            break;
        case Command::FontSize:
            m_document.SetFontSize(index);
            break;
        case Command::ToolBar:
            m_document.ToggleToolbar();
            break;
        case Command::PortCom:
            // The chosen item's index becomes the port number, and kSettingsChanged is then sent
            // through the event manager.
            m_settings.comPort = index;
            m_events.Send(cmcDocument::kSettingsChanged, 0, 0);
            break;
        case Command::PortUsb:
            // The USB item opens the port dialog in variant 0, the typed-number variant; the two
            // list items use variants 1 and 2.
            m_actions.PortDialog(0);
            break;
        case Command::SpeedHigh:
            // SpeedHigh stores the item's index and sends no kSettingsChanged event.
            m_settings.comSpeedHigh = index;
            break;
        case Command::ComList1:
            m_actions.PortDialog(1);
            break;
        case Command::ComList2:
            m_actions.PortDialog(2);
            break;
        case Command::Search:
            m_actions.PortSearch();
            break;
        case Command::SelfId:
            // Only the stored value flips here; the checked mark follows from it the next time
            // SetStates is asked.
            Toggle(m_settings.incrementId);
            break;
        case Command::FreqEditable:
            Toggle(m_settings.freqEditable);
            break;
        case Command::EditorRun:
            m_actions.EditorCommand();
            break;
        case Command::CloneRead:
            m_actions.CloneReadCommand();
            break;
        case Command::CloneWrite:
            m_actions.CloneWriteCommand();
            break;
        case Command::MemWrite:
            m_actions.MemoryWriteCommand();
            break;
        case Command::CloneInfo:
            m_actions.RadioInfoCommand();
            break;
        case Command::Model1:
            // Model1 always selects model 0, with reset set.
            m_actions.ModelChange(0, true);
            break;
        case Command::About:
            m_events.Post(cmcDocument::kShowAbout, 0, 0);
            break;
        case Command::Contents:
            m_actions.ManualCommand();
            break;
        case Command::Undo:
            m_document.Undo();
            break;
        case Command::Redo:
            m_document.Redo();
            break;
        case Command::Language:
            m_document.SetLanguage(index);
            break;
        case Command::CompareFile:
            m_actions.CompareFileCommand();
            break;
        case Command::CompareRadio:
            m_actions.CompareRadioCommand();
            break;
        case Command::ConnectionTest:
            m_actions.ConnectionTestCommand();
            break;
        case Command::History:
            m_actions.HistoryCommand();
            break;
        // EditTop does nothing when chosen; its work is the sub-menu attachment in SetStates.
        case Command::EditTop:
            break;
    }
}
