/*
 * Shows the history as a searchable table with Open, Compare and Write buttons. The constructor
 * builds the widgets, puts a cuiHistoryWatch on the history's folder and index, then calls Reload,
 * which reads the index, turns it newest first and hands it to the model. Typing in the search box
 * refilters the same entries. Both paths end in Shown, which refits the columns, selects the
 * chosen entry again if it is still shown, and enables the buttons only while a row is chosen. The
 * buttons read the chosen entry's image and pass it to the Actions callbacks the application
 * supplied.
 */
#include "app/gui/cuiHistoryWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/gui/cuiHistoryModel.h"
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
      m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("historyWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FromCp932(table.GetLine(kTexts, kTitle)));
    Build();
    // The watch is made after Build, whose model Reload needs. Reload runs after the watch is
    // armed, so a change made in between is read, not missed.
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
    // Only a visible window under the same owner is brought back; with a null owner a new window
    // is always made.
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
    // The setting is held as 1 or 0 and changes as soon as the box is toggled, with no apply step.
    m_backup->setChecked(m_settings.backupBeforeWrite != 0);
    connect(m_backup, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.backupBeforeWrite = on ? 1 : 0; });
    column->addWidget(m_backup);
    BuildButtons();

    // The chosen entry stays chosen if the new needle still keeps it.
    connect(m_search, &QLineEdit::textChanged, this, [this] { Fill(SelectedNumber()); });
    m_search->setFocus();
}

QTableView* cuiHistoryWindow::BuildTable() {
    QStringList heads;
    for (int c = 0; c < cuiHistoryRows::kColumns; ++c) {
        // The heads are texts lines kFirstHead onward, one per column, so 2 through 8, just before
        // kOpen.
        heads << FromCp932(m_table.GetLine(kTexts, kFirstHead + c));
    }
    m_model = new cuiHistoryModel(m_table, heads, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("historyTable"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    QItemSelectionModel* selection = m_grid->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &cuiHistoryWindow::UpdateButtons);
    // The keyboard's row is the chosen one: tabbing into the list chooses
    // the row it lands on, so the buttons work without the mouse.
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && m_grid->hasFocus() &&
                    !m_grid->selectionModel()->hasSelection()) {
                    m_grid->selectRow(current.row());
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
    // The cast holds because Build made its QVBoxLayout the dialog's layout before calling this.
    static_cast<QVBoxLayout*>(layout())->addLayout(strip);
    // No row is chosen yet, so the buttons start disabled.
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
    const std::vector<indHistoryEntry>& shown = m_model->Entries();
    // entries is still oldest first here and shown is newest first, so back and front are each
    // list's newest entry. For example, three shown entries numbered 5, 4, 3 and a new read of
    // three entries ending in 5 change nothing.
    if (entries.size() == shown.size() &&
        (entries.empty() || entries.back().number == shown.front().number)) {
        return;
    }
    // The selection is read before the model reset clears it, so Shown can restore it.
    const int64_t selected = SelectedNumber();
    // The index lists entries oldest first, as the comparison above assumes; reversing them gives
    // the model its newest-first order.
    std::reverse(entries.begin(), entries.end());
    m_model->SetEntries(std::move(entries), Needle());
    Shown(selected);
}

std::string cuiHistoryWindow::Needle() const {
    // The search text is converted to code page 932, the encoding the stored fields and table
    // words are compared in.
    return cmcQtText::ToCp932(m_search->text());
}

void cuiHistoryWindow::Fill(int64_t selected) {
    m_model->Filter(Needle());
    Shown(selected);
}

void cuiHistoryWindow::Shown(int64_t selected) {
    m_grid->resizeColumnsToContents();
    SelectNumber(selected);
    UpdateButtons();
}

void cuiHistoryWindow::SelectNumber(int64_t number) {
    // 0 stands for no selection; an entry the needle now hides gives -1 and leaves nothing
    // selected.
    const int row = number == 0 ? -1 : m_model->RowOf(number);
    if (row >= 0) {
        m_grid->selectRow(row);
        m_grid->scrollTo(m_model->index(row, 0));
    }
}

int64_t cuiHistoryWindow::SelectedNumber() const {
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    // Only the first selected row counts, since the view allows one at a time.
    return rows.isEmpty() ? 0 : m_model->EntryAt(rows.front().row()).number;
}

const indHistoryEntry* cuiHistoryWindow::Selected() const {
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    // The pointer points into the model's entries and stays valid only until the next SetEntries,
    // which Reload may run from the event loop.
    return rows.isEmpty() ? nullptr : &m_model->EntryAt(rows.front().row());
}

void cuiHistoryWindow::UpdateButtons() {
    const bool chosen = SelectedNumber() != 0;
    m_open->setEnabled(chosen);
    m_compare->setEnabled(chosen);
    m_write->setEnabled(chosen);
}

bool cuiHistoryWindow::ImageOf(const indHistoryEntry& entry, cmcEeprom& image) {
    const int code = m_history.Image(entry, image);
    // Any code other than FileErr::kNone is shown to the person through cmcRcfFile, and the caller
    // gets false and does nothing more.
    if (code != FileErr::kNone) {
        cmcRcfFile(m_table, &m_prompt).ShowFileError(code);
        return false;
    }
    return true;
}

void cuiHistoryWindow::Open() {
    const indHistoryEntry* entry = Selected();
    cmcEeprom image;
    // The action runs only when the entry's image was read and the application supplied the
    // callback.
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
    // The question names the entry by number, time, device ID and device name, and the write goes
    // ahead only on Ok and when a write action is set.
    if (m_prompt.Message(question, m_table.GetLine("GI_Sys_AppTitle", 0),
                         cmcPrompt::Icon::Exclamation,
                         cmcPrompt::Buttons::OkCancel) == cmcPrompt::Answer::Ok &&
        m_actions.write) {
        m_actions.write(entry, image);
    }
}
