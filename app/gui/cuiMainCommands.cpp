/*
 * Connects cuiMain's menu commands to the objects that carry them out. Command state and execution
 * pass through m_commands, radio work goes to m_radio, printing goes to m_print, and CSV import
 * and export go to a cuiCsvCommands built for each call. The compare and history windows are
 * opened on the current document image. Radio commands are asynchronous: each hands over a
 * callback that runs when the flow ends, and CloneReadDone and CloneWriteDone act only on result
 * 0. Changes that others must hear about go out as events through m_events, such as settings
 * changed or image replaced.
 */
#include "app/gui/cuiMain.h"

// The main controller's commands: what the command table hands to the window
// side, the radio commands and the list files.
#include <QCoreApplication>

#include "app/gui/TForm1.h"
#include "app/gui/cmcEditorRun.h"
#include "app/gui/cuiCompareWindow.h"
#include "app/gui/cuiConnectionTest.h"
#include "app/gui/cuiHistoryWindow.h"
#include "app/gui/cuiCsvCommands.h"
#include "app/gui/cuiMainViews.h"
#include "app/gui/cuiPrintJob.h"
#include "app/gui/cuiRadioCommands.h"
#include "files/indEnviron.h"
#include "model/indActiveCell.h"
#include "model/indImageDiff.h"
#include "model/qt/cuiSheetPanel.h"
#include "runtime/cmcEvMan.h"
#include "sheet/cuiSheet.h"
#include "sheet/cuiTree.h"

bool cuiMain::CommandState(int32_t link, cmcCellCapsule& request) {
    return m_commands.State(link, request);
}

void cuiMain::ExecuteCommand(int32_t link, cmcCellCapsule& request) {
    m_commands.Execute(link, request);
}

int32_t cuiMain::EditMenuItemCount() {
    // SubItemCount gives a negative count when the item is absent, as MainMenuHas also relies on.
    // A missing view or a missing Edit menu both end up as 0.
    const int32_t count =
        m_views ? m_views->SubItemCount(indActiveCell::LinkId("CL_Menu_Edit_Top")) : -1;
    return count < 0 ? 0 : count;
}

void cuiMain::RecentCommand(int32_t index) {
    // While the editor's RefuseWhileRunning answers true, the recent file is not opened.
    if (!EditorRefuses()) {
        m_document.OpenRecent(index);
    }
}

void cuiMain::PrintCommand(bool allSheets) {
    std::vector<std::string> sheets;
    // With allSheets false, only the shown sheet's source goes in. With allSheets true, every tree
    // node's argument goes in, but only while a sheet is shown and a tree exists. With no sheet
    // shown the list stays empty, and StartPrint then returns false after committing the edit.
    if (const cuiSheet* shown = ShownSheet(); shown != nullptr && !allSheets) {
        sheets.push_back(shown->Source());
    } else if (shown != nullptr && Tree() != nullptr) {
        // Every tree node in tree order; a node that opens no sheet prints
        // nothing.
        for (const cuiTreeNode* node : Tree()->AllNodes()) {
            sheets.emplace_back(node->Argument());
        }
    }
    // StartPrint only sets the job up and the main task's ticks drive it, so the task is woken
    // only when a job actually started.
    if (m_print->StartPrint(sheets)) {
        m_document.WakeMainTask();  // which prints a sheet per tick
    }
}

bool cuiMain::SheetShown() {
    return ShownSheet() != nullptr;
}

int32_t cuiMain::ShownSheetKind() {
    return cuiCsvCommands::SheetKind(ShownSheet());
}

bool cuiMain::ShownSheetImportable() {
    return cuiCsvCommands::ImportEnabled(ShownSheet());
}

bool cuiMain::ShownSheetExportable() {
    return cuiCsvCommands::ExportEnabled(ShownSheet());
}

const cuiSheet* cuiMain::ShownSheet() const {
    // An empty m_shownSheet means no sheet is open, whatever the panel still holds; both must be
    // present for a sheet to count as shown.
    return !m_shownSheet.empty() && m_sheetPanel ? m_sheetPanel->Sheet() : nullptr;
}

bool cuiMain::ShownSheetPrintable() {
    return ShownSheet() != nullptr && ShownSheet()->IsPrintable();
}

void cuiMain::PortDialog(int32_t variant) {
    // PortDialog returns true only after OK has stored a port in the settings, so settings changed
    // is sent only then.
    if (m_radio->PortDialog(variant)) {
        m_events.Send(cmcDocument::kSettingsChanged, 0, 0);
    }
}

void cuiMain::PortSearch() {
    // On result 0 the search has put the found port into the settings, hence the event; any other
    // result sends nothing.
    m_radio->Search([this](int32_t result) {
        if (result == 0) {
            m_events.Send(cmcDocument::kSettingsChanged, 0, 0);
        }
    });
}

void cuiMain::RadioInfoCommand() {
    m_radio->RadioInfo();
}

void cuiMain::CompareFileCommand() {
    cmcEeprom other;
    // Any nonzero result from reading the other file ends the command without a window.
    if (m_document.OpenOtherWithDialog(other) != 0) {
        return;
    }
    cuiCompareWindow::Show(m_window, m_table, cuiCompareWindow::Other::File,
                           indImageDiff(m_table).Compare(m_document.Current(), other));
}

void cuiMain::CompareRadioCommand() {
    // The radio's image goes to a second image; the document stays as it is.
    m_radio->Read(m_radioImage, [this](int32_t result) {
        // The read ends later, so the window is checked again before the compare window is
        // parented to it.
        if (result == 0 && m_window) {
            cuiCompareWindow::Show(
                m_window, m_table, cuiCompareWindow::Other::Radio,
                indImageDiff(m_table).Compare(m_document.Current(), m_radioImage));
        }
    });
}

void cuiMain::ConnectionTestCommand() {
    cuiConnectionTest::Show(m_window, m_table, m_settings.comPort);
}

void cuiMain::HistoryCommand() {
    // The history window gets three callbacks. Open loads an image as a new document, compare
    // opens the compare window against the current image, and write sends the image to the radio.
    cuiHistoryWindow::Actions actions;
    actions.open = [this](const cmcEeprom& image) { OpenFromHistory(image); };
    actions.compare = [this](const cmcEeprom& image) {
        cuiCompareWindow::Show(m_window, m_table, cuiCompareWindow::Other::File,
                               indImageDiff(m_table).Compare(m_document.Current(), image));
    };
    actions.write = [this](const indHistoryEntry&, const cmcEeprom& image) { RestoreFromHistory(image); };
    cuiHistoryWindow::Show(m_window, m_table, m_prompt, m_settings, m_radio->History().Folder(),
                           std::move(actions));
}

// As after a read: a new untitled document holding what the radio held.
void cuiMain::OpenFromHistory(const cmcEeprom& image) {
    // A busy radio or a cancelled save question leaves the document untouched.
    if (m_radio->IsBusy() || m_document.ConfirmSaveChanges(false) == cmcPrompt::Answer::Cancel) {
        return;
    }
    m_document.Current().Assign(image);
    // Result 0 runs the full follow-up of a successful read on the image just assigned.
    CloneReadDone(0);
}

// The ordinary write; the history window has asked its own question.
void cuiMain::RestoreFromHistory(const cmcEeprom& image) {
    if (m_radio->IsBusy()) {
        return;
    }
    // The write holds the image by reference and runs after this returns, so the image is copied
    // into a member rather than used from the caller. It is a full write with no question and no
    // callback.
    m_restoreImage.Assign(image);
    m_radio->Write(m_restoreImage, false, false, {});
}

void cuiMain::EditorCommand() {
    // The editor gets the main window's native id, widened to 64 bits.
    m_editor->Start(static_cast<uint64_t>(m_window->winId()));
}

bool cuiMain::MainMenuHas(int32_t link) {
    return m_views && m_views->SubItemCount(link) >= 0;
}

void cuiMain::CloneRead() {
    if (m_document.ConfirmSaveChanges(false) == cmcPrompt::Answer::Cancel || m_radio->IsBusy()) {
        return;
    }
    // Unlike CompareRadioCommand, the read writes straight into the current document image;
    // CloneReadDone handles the result.
    m_radio->Read(m_document.Current(), [this](int32_t result) { CloneReadDone(result); });
}

void cuiMain::CloneReadDone(int result) {
    // On any nonzero result none of the follow-up runs.
    if (result != 0) {
        return;
    }
    // The flow has put the received image, after the load rules, in place.
    m_document.SetModified();
    m_document.StartHistory();
    m_document.SetDocumentFileName(std::string());
    CloseSheet();
    m_events.Send(cmcDocument::kImageReplaced, 0, 0);
}

void cuiMain::CloneWrite() {
    // A full write that asks for confirmation first.
    StartWrite(false, true);
}

void cuiMain::StartWrite(bool memoryOnly, bool confirm, std::function<void(int)> ended) {
    // ended is moved into the completion lambda. CloneWriteDone always runs first, then ended with
    // the same result if one was given.
    m_radio->Write(m_document.Current(), memoryOnly, confirm,
                   [this, ended = std::move(ended)](int32_t result) {
                       CloneWriteDone(result);
                       if (ended) {
                           ended(result);
                       }
                   });
}

bool cuiMain::EditorRefuses() {
    return m_editor && m_editor->RefuseWhileRunning();
}

void cuiMain::CloneWriteDone(int result) {
    // After a successful write the open sheet is closed; any nonzero result, cancel included,
    // keeps it.
    if (result == 0) {
        CloseSheet();
    }
}

int cuiMain::ImportWithDialog(int32_t kind) {
    return CsvCommands().ImportWithDialog(kind);
}

int cuiMain::ImportFile(int32_t kind, const std::string& path) {
    return CsvCommands().ImportFile(kind, path);
}

int cuiMain::ExportWithDialog(int32_t kind) {
    return CsvCommands().ExportWithDialog(kind);
}

int cuiMain::ExportFile(int32_t kind, const std::string& path) {
    return CsvCommands().ExportFile(kind, path);
}

cuiCsvCommands cuiMain::CsvCommands() {
    // A new object is built on every call from the controller's references and the model and extra
    // codes they hold at that moment.
    return cuiCsvCommands(m_table, m_prompt, m_events, m_document, m_settings,
                          {m_modelCode, m_extraCode}, m_window);
}

uint16_t cuiMain::RadioModelCode() {
    // Without radio commands both codes are 0, and RadioInformation falls back to m_noRadio.
    return m_radio ? m_radio->RadioModelCode() : 0;
}

uint16_t cuiMain::RadioExtraCode() {
    return m_radio ? m_radio->RadioExtraCode() : 0;
}

const indDocHost::RadioInfo& cuiMain::RadioInformation() {
    return m_radio ? m_radio->RadioInformation() : m_noRadio;
}

// The identify result of a write and of the radio information command are
// handled by the clone flows; nothing is left for these steps.
void cuiMain::CloneWriteStart(int) {}

void cuiMain::RadioInfoDone(int) {}

// The base controller knows one model only.
void cuiMain::ModelChange(int32_t, bool) {}
