/*
 * Prints a list of sheet requests one sheet per step, so the work proceeds in ticks while a
 * progress dialog offers Cancel. StartPrint commits pending edits, checks for a printer and shows
 * the setup dialog. It then disables the main window and opens the progress dialog. Begin starts
 * the same job on a caller's paint device without any of that. Prepare builds the print area, the
 * target and the placement for the device. Step then prints one sheet per call, and Finish ends
 * the painter, drops the job's objects and restores the main window, after the last sheet or on
 * failure.
 */
#include "app/gui/cuiPrintJob.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <cmath>

#include "app/gui/cuiPrintProgress.h"
#include "model/indActiveCell.h"
#include "model/indDocHost.h"
#include "model/iuiSh_Factory.h"
#include "runtime/cmcEvMan.h"
#include "runtime/cmcPrompt.h"
#include "sheet/cmcPrintJob.h"
#include "sheet/cmcPrintLayout.h"
#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetPrint.h"
#include "sheet/qt/cmcQtFont.h"
#include "sheet/qt/cmcQtPrintMeasurer.h"
#include "sheet/qt/cmcQtPrintTarget.h"
#include "text/cmcGTex.h"
#include "util/cmcStr.h"

namespace {

// Points to pixels at the device's vertical resolution, as a font of that
// size is high there.
int32_t PointsToPixels(int32_t points, int32_t dpi) {
    // For example, 10 points at 600 dpi gives 10 × 600 / 72 = 83.33, rounded to 83 pixels.
    return static_cast<int32_t>(std::lround(points * dpi / 72.0));
}

bool DefaultSetupDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

cuiPrintJob::cuiPrintJob(QWidget* parent, indDocHost& host, cmcPrompt& prompt,
                         std::function<void(bool)> enableMainWindow)
    : printerAvailable([] { return true; }),
      setupDialog([parent](QPrinter& printer) { return DefaultSetupDialog(printer, parent); }),
      m_parent(parent),
      m_host(host),
      m_prompt(prompt),
      m_enableMainWindow(std::move(enableMainWindow)) {}

cuiPrintJob::~cuiPrintJob() {
    // A job still active at destruction is finished, so the painter ends and a disabled main
    // window is enabled again.
    if (m_active) {
        Finish();
    }
}

bool cuiPrintJob::StartPrint(const std::vector<std::string>& sheets) {
    // One job at a time; a request while one is active returns false at once.
    if (m_active) {
        return false;
    }
    // Edits are committed before the list is checked, so even an empty request commits them.
    m_host.Events().Send(cuiSheet::kEvCommitEdit, 0, 0);
    if (sheets.empty()) {
        return false;
    }
    cmcGTex& table = m_host.Table();
    if (!printerAvailable()) {
        m_prompt.Message(table.GetBody("GI_Sys_Printer_NoPrinter"),
                         table.GetLine("GI_Sys_AppTitle", 0), cmcPrompt::Icon::Stop,
                         cmcPrompt::Buttons::Ok);
        return false;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!setupDialog(*printer)) {
        return false;
    }
    // Exactly one copy, whatever the dialog chose.
    printer->setCopyCount(1);
    m_printer = std::move(printer);
    if (m_enableMainWindow) {
        m_enableMainWindow(false);
    }
    m_windowDisabled = true;
    m_cancel = false;
    m_progress = new cuiPrintProgress(m_parent, table, [this] { Cancel(); });
    m_progress->show();
    // Events are handled once so the progress dialog shows before the first step.
    QCoreApplication::processEvents();
    Prepare(*m_printer, sheets);
    return true;
}

void cuiPrintJob::Begin(QPagedPaintDevice& device, const std::vector<std::string>& sheets) {
    if (m_active) {
        return;
    }
    m_cancel = false;
    Prepare(device, sheets);
}

void cuiPrintJob::Prepare(QPagedPaintDevice& device, const std::vector<std::string>& sheets) {
    cmcGTex& table = m_host.Table();
    m_device = &device;
    // The print rectangle comes from the device size, its vertical DPI and the margins text in the
    // table.
    m_printRect = cmcPrintLayout::PrintRect(device.width(), device.height(), device.logicalDpiY(),
                                            table.GetLine("GI_Sys_Printer_Margins", 0));
    m_target = std::make_unique<cmcQtPrintTarget>(
        device, m_painter, m_printRect, cmcQtFont::ToQFont(FrameFont()),
        cmcQtPrintTarget::FrameTexts{FrameTitle(), table.GetLine("GI_Sys_Maker", 0)}, [this] {
            // The Cancel button is only heard while events are handled.
            QCoreApplication::processEvents();
            return m_cancel;
        });
    m_placement = std::make_unique<cmcPrintJob>(m_target->Frame().inner);
    m_sheets = sheets;
    // The painter begins on the first step, not here.
    m_node = 0;
    m_failed = false;
    m_active = true;
}

cmcFont cuiPrintJob::FrameFont() const {
    cmcFont font;
    font.height = 0;  // by its size in points
    font.size = cmcStr::AtoI(m_host.Table().GetLine("GI_Sys_Printer_FrameFont", 0));
    return font;
}

std::string cuiPrintJob::FrameTitle() const {
    // The table's "%s" takes the revision; the text is not a format string.
    std::string title = m_host.Table().GetLine("GI_Sys_AppTitleRev", 0);
    // Only the first "%s" is replaced; a title without one is used as it stands.
    const size_t at = title.find("%s");
    if (at != std::string::npos) {
        title.replace(at, 2, m_host.RevisionText());
    }
    return title;
}

void cuiPrintJob::Step() {
    // The cancel check handles events, which may bring the next tick early.
    if (!m_active || m_stepping) {
        return;
    }
    // m_stepping blocks re-entry, so a tick arriving during the cancel check's event handling
    // returns instead of printing a sheet inside a sheet.
    m_stepping = true;
    StepOnce();
    m_stepping = false;
}

void cuiPrintJob::StepOnce() {
    // If the painter cannot begin on the device, the job ends as failed before any sheet.
    if (m_node == 0 && !m_painter.begin(m_device)) {
        m_failed = true;
        Finish();
        return;
    }
    // Each call prints one sheet and advances; with 3 sheets the calls print 0, 1 and 2, and the
    // third call, leaving m_node at 3, also finishes.
    if (m_node < m_sheets.size()) {
        PrintSheet(m_sheets[m_node]);
    }
    ++m_node;
    if (m_node < m_sheets.size()) {
        return;
    }
    Finish();
}

void cuiPrintJob::PrintSheet(const std::string& request) {
    // Empty requests and a cancelled job print nothing, but the step still advances, so a
    // cancelled job runs through its remaining steps and then finishes.
    if (request.empty() || m_cancel) {
        return;
    }
    const cmcCellContext cells{m_host.Table(), indActiveCell::Names()};
    // The document is the context, as for the sheet on screen.
    std::unique_ptr<cuiSheet> sheet = iuiSh_Factory::Create(request, cells, nullptr, 0, 0, &m_host);
    // A tree naming no sheet of the table prints nothing rather than ending
    // the program in the build.
    for (const char* part : {"_Style", "_BasicCell", "_Cells"}) {
        // The table must hold the sheet name with each suffix; a missing one skips the sheet.
        if (!m_host.Table().HasKey(sheet->Name() + part)) {
            return;
        }
    }
    const int32_t dpi = m_device->logicalDpiY();
    const int32_t fontHeight =
        PointsToPixels(cmcStr::AtoI(m_host.Table().GetLine("GI_Sys_Printer_FontPoints", 0)), dpi);
    const cmcQtPrintMeasurer measurer(*m_device);
    sheet->SetLink(indActiveCell::LinkFor(m_host));
    cuiSheetPrint paper(*sheet, dpi, measurer, FrameFont());
    paper.Rebuild(fontHeight);
    // The target refers to the paper only while it is placed and is cleared before the paper goes
    // out of scope.
    m_target->SetSheet(&paper);
    m_placement->PrintSheet(paper, fontHeight, *m_target);
    m_target->SetSheet(nullptr);
}

void cuiPrintJob::Finish() {
    // The painter is ended only if it began, as a failed begin leaves it inactive.
    if (m_painter.isActive()) {
        m_painter.end();
    }
    m_active = false;
    m_sheets.clear();
    m_target.reset();
    m_placement.reset();
    m_device = nullptr;
    m_printer.reset();
    if (m_progress) {
        // The progress dialog is deleted here, at once.
        delete m_progress.data();
    }
    // Only StartPrint sets m_windowDisabled, so a job started with Begin leaves the main window
    // alone.
    if (m_windowDisabled) {
        m_windowDisabled = false;
        if (m_enableMainWindow) {
            m_enableMainWindow(true);
        }
        if (m_parent) {
            m_parent->activateWindow();
        }
    }
}
