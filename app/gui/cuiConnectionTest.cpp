/*
 * Runs a port's connection checks in a window-modal dialog and lists them. Show builds the dialog
 * with an indPortDoctor for the port's device path, shows it and calls Run. Run starts the doctor
 * with a callback that lists the checks, enables Again again and puts the outcome into the title.
 * ShowChecks rebuilds the list from the doctor's checks each time it is called. Outcome finds the
 * first failing check so that its name can be shown.
 */
#include "app/gui/cuiConnectionTest.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "link/cmcComm.h"
#include "link/cmcPortMap.h"
#include "link/indPortDoctor.h"
#include "sheet/qt/cmcQtText.h"
#include "text/cmcGTex.h"

using cmcQtText::FromCp932;

namespace {

const char kTexts[] = "GI_AppInd_Doctor";
enum Line { kCaption = 0, kAgain = 4, kClose = 5 };
constexpr int kWidth = 720;
constexpr int kHeight = 420;

}  // namespace

// The doctor gets its own cmcComm and the device path that cmcPortMap gives for the port number,
// and it lives as long as the dialog.
cuiConnectionTest::cuiConnectionTest(QWidget* owner, cmcGTex& table, int portNumber)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_table(table),
      m_doctor(std::make_unique<indPortDoctor>(table, std::make_unique<cmcComm>(), portNumber,
                                               cmcPortMap::Process().DevicePath(portNumber))) {
    setObjectName(QStringLiteral("connectionTest"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(FromCp932(table.GetLine(kTexts, kCaption)));
    auto* column = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("connectionChecks"));
    m_list->setColumnCount(3);
    m_list->header()->hide();
    m_list->setRootIsDecorated(false);
    m_list->setWordWrap(true);
    column->addWidget(m_list, 1);
    m_again = new QPushButton(FromCp932(table.GetLine(kTexts, kAgain)), this);
    m_again->setObjectName(QStringLiteral("connectionAgain"));
    connect(m_again, &QPushButton::clicked, this, &cuiConnectionTest::Run);
    auto* close = new QPushButton(FromCp932(table.GetLine(kTexts, kClose)), this);
    close->setObjectName(QStringLiteral("connectionClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(m_again);
    strip->addWidget(close);
    column->addLayout(strip);
    resize(kWidth, kHeight);
}

cuiConnectionTest::~cuiConnectionTest() = default;

cuiConnectionTest* cuiConnectionTest::Show(QWidget* owner, cmcGTex& table, int portNumber) {
    auto* window = new cuiConnectionTest(owner, table, portNumber);
    window->show();
    window->Run();
    return window;
}

// The checks the system answers come at once; the radio's answer comes
// from the event loop, as any clone job's.
void cuiConnectionTest::Run() {
    // A press while a test runs is ignored, so no second run starts over the first.
    if (m_doctor->IsRunning()) {
        return;
    }
    m_again->setEnabled(false);
    // The title goes back to the bare caption, dropping the last run's outcome until the new run
    // ends.
    setWindowTitle(FromCp932(m_table.GetLine(kTexts, kCaption)));
    m_doctor->Start([this] {
        ShowChecks();
        m_again->setEnabled(true);
        setWindowTitle(FromCp932(m_table.GetLine(kTexts, kCaption)) + QStringLiteral(" - ") + Outcome());
    });
    // When Start returns with the doctor still running, the checks answered so far are listed now;
    // the callback lists them again when the run ends.
    if (m_doctor->IsRunning()) {
        ShowChecks();
    }
}

void cuiConnectionTest::ShowChecks() {
    // The list is cleared and rebuilt on every call, so its rows follow the doctor's current
    // checks.
    m_list->clear();
    for (const indPortCheck& check : m_doctor->Checks()) {
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, QString::number(check.number) + QStringLiteral(". ") +
                            FromCp932(m_doctor->CheckName(check.number)));
        row->setText(1, FromCp932(m_doctor->VerdictText(check.verdict)));
        row->setText(2, FromCp932(check.detail));
        // A check that did not pass and has advice gets that advice as an expanded child row
        // spanning all columns.
        if (check.verdict != indPortCheck::Verdict::kPass && !check.advice.empty()) {
            auto* advice = new QTreeWidgetItem(row);
            advice->setText(0, FromCp932(check.advice));
            advice->setFirstColumnSpanned(true);
            row->setExpanded(true);
        }
    }
    // Only the name and verdict columns fit their text; the detail column, with word wrap on, is
    // not sized to its text.
    for (int c = 0; c < 2; ++c) {
        m_list->resizeColumnToContents(c);
    }
}

// "pass", or "fail: " and the first failing check's name.
QString cuiConnectionTest::Outcome() const {
    // A FirstFailing of 0 is read as no failing check; any other number names the check through
    // CheckName.
    const int failing = m_doctor->FirstFailing();
    if (failing == 0) {
        return FromCp932(m_doctor->VerdictText(indPortCheck::Verdict::kPass));
    }
    return FromCp932(m_doctor->VerdictText(indPortCheck::Verdict::kFail)) + QStringLiteral(": ") +
           FromCp932(m_doctor->CheckName(failing));
}
