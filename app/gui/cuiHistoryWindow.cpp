#include "app/gui/cuiHistoryWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/gui/cuiHistoryWatch.h"
#include "files/FileErr.h"
#include "files/cmcRcfFile.h"
#include "files/indEnviron.h"
#include "model/cmcEeprom.h"
#include "runtime/cmcPrompt.h"
#include "sheet/qt/cmcQtText.h"
#include "text/cmcGTex.h"
#include "util/cmcStr.h"

using cmcQtText::FromCp932;

namespace {

const char kTexts[] = "GI_AppInd_History";
// Lines of the texts entry.
enum Line {
    kTitle = 0,
    kSearch = 1,
    kFirstHead = 2,
    kOpen = 9,
    kCompare = 10,
    kWrite = 11,
    kClose = 12,
    kBackup = 13,
};
constexpr int kWidth = 760;
constexpr int kHeight = 420;

QPushButton* Button(QWidget* parent, cmcGTex& table, int line, const char* name) {
    auto* button = new QPushButton(FromCp932(table.GetLine(kTexts, line)), parent);
    button->setObjectName(QLatin1String(name));
    // Enter on the list opens the entry; no button may take it instead.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

cuiHistoryWindow::cuiHistoryWindow(QWidget* owner, cmcGTex& table, cmcPrompt& prompt,
                                   indEnviron& settings, std::string folder, Actions actions)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_table(table),
      m_prompt(prompt),
      m_settings(settings),
      m_history(std::move(folder), table),
      m_actions(std::move(actions)),
      m_rows(table) {
    setObjectName(QStringLiteral("historyWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FromCp932(table.GetLine(kTexts, kTitle)));
    Build();
    m_watch = new cuiHistoryWatch(
        cmcQtText::FromPath(m_history.Folder()), cmcQtText::FromPath(m_history.IndexPath()),
        [this] { Reload(); }, this);
    Reload();
    resize(kWidth, kHeight);
}

cuiHistoryWindow::~cuiHistoryWindow() = default;

cuiHistoryWindow* cuiHistoryWindow::Show(QWidget* owner, cmcGTex& table, cmcPrompt& prompt,
                                         indEnviron& settings, std::string folder,
                                         Actions actions) {
    if (owner != nullptr) {
        for (cuiHistoryWindow* open : owner->findChildren<cuiHistoryWindow*>()) {
            // A closed one is only waiting to be deleted.
            if (open->isVisible()) {
                open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
                open->raise();
                open->activateWindow();
                return open;
            }
        }
    }
    auto* window =
        new cuiHistoryWindow(owner, table, prompt, settings, std::move(folder), std::move(actions));
    window->show();
    return window;
}

void cuiHistoryWindow::Build() {
    auto* column = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    auto* label = new QLabel(FromCp932(m_table.GetLine(kTexts, kSearch)), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("historySearch"));
    m_search->setClearButtonEnabled(true);
    label->setBuddy(m_search);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    column->addLayout(searchRow);
    column->addWidget(BuildTable(), 1);

    m_backup = new QCheckBox(FromCp932(m_table.GetLine(kTexts, kBackup)), this);
    m_backup->setObjectName(QStringLiteral("historyBackup"));
    m_backup->setChecked(m_settings.backupBeforeWrite != 0);
    connect(m_backup, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.backupBeforeWrite = on ? 1 : 0; });
    column->addWidget(m_backup);
    BuildButtons();

    connect(m_search, &QLineEdit::textChanged, this, [this] { Fill(SelectedNumber()); });
    m_search->setFocus();
}

QTableWidget* cuiHistoryWindow::BuildTable() {
    m_grid = new QTableWidget(0, cuiHistoryRows::kColumns, this);
    m_grid->setObjectName(QStringLiteral("historyTable"));
    QStringList heads;
    for (int c = 0; c < cuiHistoryRows::kColumns; ++c) {
        heads << FromCp932(m_table.GetLine(kTexts, kFirstHead + c));
    }
    m_grid->setHorizontalHeaderLabels(heads);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &cuiHistoryWindow::UpdateButtons);
    // The keyboard's row is the chosen one: tabbing into the list chooses
    // the row it lands on, so the buttons work without the mouse.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && m_grid->hasFocus() && m_grid->selectedItems().isEmpty()) {
            m_grid->selectRow(row);
        }
    });
    // Enter and a double click.
    connect(m_grid, &QAbstractItemView::activated, this, &cuiHistoryWindow::Open);
    return m_grid;
}

void cuiHistoryWindow::BuildButtons() {
    m_open = Button(this, m_table, kOpen, "historyOpen");
    m_compare = Button(this, m_table, kCompare, "historyCompare");
    m_write = Button(this, m_table, kWrite, "historyWrite");
    QPushButton* close = Button(this, m_table, kClose, "historyClose");
    connect(m_open, &QPushButton::clicked, this, &cuiHistoryWindow::Open);
    connect(m_compare, &QPushButton::clicked, this, &cuiHistoryWindow::Compare);
    connect(m_write, &QPushButton::clicked, this, &cuiHistoryWindow::Write);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* strip = new QHBoxLayout;
    strip->addWidget(m_open);
    strip->addWidget(m_compare);
    strip->addWidget(m_write);
    strip->addStretch(1);
    strip->addWidget(close);
    static_cast<QVBoxLayout*>(layout())->addLayout(strip);
    UpdateButtons();
}

void cuiHistoryWindow::Reload() {
    std::vector<indHistoryEntry> entries;
    // An index that cannot be read now (another program repairing it, a
    // folder gone) keeps what was shown; the next change reads it again.
    if (!m_history.List(entries)) {
        return;
    }
    // The index only grows, so as many entries as shown are the same ones
    // (a notice about an image stored before its line, for one): the list
    // and its scroll position stay.
    if (entries.size() == m_entries.size() &&
        (entries.empty() || entries.back().number == m_entries.front().number)) {
        return;
    }
    const int64_t selected = SelectedNumber();
    std::reverse(entries.begin(), entries.end());
    m_entries = std::move(entries);
    Fill(selected);
}

void cuiHistoryWindow::Fill(int64_t selected) {
    const std::string needle = cmcQtText::ToCp932(m_search->text());
    m_grid->setRowCount(0);
    for (const indHistoryEntry& e : m_entries) {
        if (!m_rows.Matches(e, needle)) {
            continue;
        }
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        const std::vector<std::string> cells = m_rows.Cells(e);
        for (int c = 0; c < cuiHistoryRows::kColumns; ++c) {
            m_grid->setItem(row, c, new QTableWidgetItem(FromCp932(cells[c])));
        }
        m_grid->item(row, 0)->setData(Qt::UserRole, static_cast<qlonglong>(e.number));
    }
    m_grid->resizeColumnsToContents();
    SelectNumber(selected);
    UpdateButtons();
}

void cuiHistoryWindow::SelectNumber(int64_t number) {
    for (int row = 0; row < m_grid->rowCount() && number != 0; ++row) {
        if (m_grid->item(row, 0)->data(Qt::UserRole).toLongLong() == number) {
            m_grid->selectRow(row);
            m_grid->scrollToItem(m_grid->item(row, 0));
            return;
        }
    }
}

int64_t cuiHistoryWindow::SelectedNumber() const {
    const QList<QTableWidgetItem*> items = m_grid->selectedItems();
    return items.isEmpty() ? 0
                           : m_grid->item(items.front()->row(), 0)->data(Qt::UserRole).toLongLong();
}

const indHistoryEntry* cuiHistoryWindow::Selected() const {
    const int64_t number = SelectedNumber();
    auto at = std::find_if(m_entries.begin(), m_entries.end(),
                           [number](const indHistoryEntry& e) { return e.number == number; });
    return at == m_entries.end() ? nullptr : &*at;
}

void cuiHistoryWindow::UpdateButtons() {
    const bool chosen = SelectedNumber() != 0;
    m_open->setEnabled(chosen);
    m_compare->setEnabled(chosen);
    m_write->setEnabled(chosen);
}

bool cuiHistoryWindow::ImageOf(const indHistoryEntry& entry, cmcEeprom& image) {
    const int code = m_history.Image(entry, image);
    if (code != FileErr::kNone) {
        cmcRcfFile(m_table, &m_prompt).ShowFileError(code);
        return false;
    }
    return true;
}

void cuiHistoryWindow::Open() {
    const indHistoryEntry* entry = Selected();
    cmcEeprom image;
    if (entry != nullptr && ImageOf(*entry, image) && m_actions.open) {
        m_actions.open(image);
    }
}

void cuiHistoryWindow::Compare() {
    const indHistoryEntry* entry = Selected();
    cmcEeprom image;
    if (entry != nullptr && ImageOf(*entry, image) && m_actions.compare) {
        m_actions.compare(image);
    }
}

void cuiHistoryWindow::Write() {
    if (Selected() == nullptr) {
        return;
    }
    // A copy: the question runs the event loop, where a new entry reloads
    // the list.
    const indHistoryEntry entry = *Selected();
    cmcEeprom image;
    if (!ImageOf(entry, image)) {
        return;
    }
    const std::string question = cmcStr::Fill(
        m_table.GetLine("GI_Mess_History_Restore", 0),
        {std::to_string(entry.number), entry.time, indHistory::DeviceId(entry), entry.deviceName});
    if (m_prompt.Message(question, m_table.GetLine("GI_Sys_AppTitle", 0),
                         cmcPrompt::Icon::Exclamation,
                         cmcPrompt::Buttons::OkCancel) == cmcPrompt::Answer::Ok &&
        m_actions.write) {
        m_actions.write(entry, image);
    }
}
