// File > History: the list of recorded clones, its search, its actions on an
// entry, the backup option, and entries recorded while it is open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "GuiTestSupport.h"
#include "app/gui/cuiHistoryWindow.h"
#include "files/FileErr.h"
#include "files/indHistory.h"
#include "files/indHistoryLine.h"
#include "files/indImageFile.h"
#include "model/cmcEeprom.h"
#include "model/indImageMap.h"
#include "model/indModelRules.h"
#include "sheet/qt/cmcQtText.h"
#include "text/BuiltinTable.h"
#include "util/Cp932.h"

namespace {

namespace fs = std::filesystem;

// Upper bound, in milliseconds, on waiting for the open window to notice a change in its history
// folder; qWaitFor returns as soon as the condition holds.
constexpr int kWatchBoundMs = 10000;

std::string Sjis(const char* utf8) {
    return Cp932::FromUtf8(utf8).value();
}

// Turns CP932 bytes from the table into a QString so they compare with what the view's model
// shows.
QString Utf(const std::string& cp932) {
    return cmcQtText::FromCp932(cp932);
}

// Port and model are fixed, so the rows the tests build differ only in the fields given here.
indHistoryEntry Entry(const char* operation, uint32_t maker, uint32_t individual,
                      const std::string& name, const char* time, const char* verified) {
    indHistoryEntry e;
    e.time = time;
    e.operation = operation;
    e.port = "/dev/ttyUSB0";
    e.makerId = maker;
    e.individualNo = individual;
    e.deviceName = name;
    e.model = "MX-R77C";
    e.verified = verified;
    return e;
}

// The device name the image itself holds, so that an action can be checked
// to get the chosen entry's image and no other.
std::string NameIn(const cmcEeprom& image) {
    std::string name;
    for (int32_t i = 0; i < indImageMap::kNameTextBytes; ++i) {
        name += static_cast<char>(image.GetByte(indImageMap::kOwnName + i));
    }
    // Trailing spaces, the padding Record writes, are cut; an all-space field gives npos + 1 = 0
    // and so an empty name.
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

class HistoryWindowTest : public ::testing::Test {
protected:
    HistoryWindowTest() {
        // The folder carries the process id so test processes running at once do not share it, and
        // it is cleared first in case an earlier run left files behind.
        dir = fs::temp_directory_path() / ("history-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        app.table.SetLines(BuiltinTable::Lines());
        initial.SetSize(indModelRules::kImageSize);
        // Every recorded image starts as a copy of this one, so only the name bytes tell entries
        // apart.
        EXPECT_EQ(indImageFile(app.table, nullptr).LoadInitial(MX_BIN_DIR "/MXR77C.rcs", initial),
                  FileErr::kNone);
        // The actions only note which device name reached them; the tests read these vectors to
        // see which entry's image each control handed over.
        actions.open = [this](const cmcEeprom& image) { opened.push_back(NameIn(image)); };
        actions.compare = [this](const cmcEeprom& image) { compared.push_back(NameIn(image)); };
        actions.write = [this](const indHistoryEntry& entry, const cmcEeprom& image) {
            written.push_back(entry.number);
            writtenNames.push_back(NameIn(image));
        };
    }
    ~HistoryWindowTest() override {
        // The window is a child of owner, so deleting owner takes it down before its history
        // folder is removed.
        delete owner;
        fs::remove_all(dir);
    }

    // Records the entry with an image that holds its device name.
    void Record(const std::string& folder, indHistoryEntry e) {
        cmcEeprom image;
        image.Assign(initial);
        // The name fills the field byte by byte, padded with spaces when shorter and cut at
        // kNameTextBytes when longer.
        for (int32_t i = 0; i < indImageMap::kNameTextBytes; ++i) {
            const size_t at = static_cast<size_t>(i);
            image.SetByte(indImageMap::kOwnName + i,
                          static_cast<uint8_t>(at < e.deviceName.size() ? e.deviceName[at] : ' '));
        }
        indHistory history(folder, app.table);
        ASSERT_TRUE(history.Record(e, image)) << history.Problem();
    }
    // Writes the index the way the history appends to it, without images:
    // listing and searching read only the index.
    void WriteIndex(const std::string& folder, int count) {
        fs::create_directories(folder);
        // Opened in binary so the lines are written exactly as Format produces them.
        std::ofstream index(indHistory(folder, app.table).IndexPath(), std::ios::binary);
        index << indHistoryLine::kHeader;
        for (int i = 0; i < count; ++i) {
            char time[96];
            // Each index gets its own second: i = 90061 gives day 2, hour 1, minute 1, second 1.
            // Below 100000 entries the month stays 1 and the day is 1 or 2, so times rise with i
            // and the last entry is the newest.
            std::snprintf(time, sizeof time, "2024-%02d-%02dT%02d:%02d:%02dZ", 1 + i / 8640000,
                          1 + i / 86400 % 28, i / 3600 % 24, i / 60 % 60, i % 60);
            // Odd indexes are writes verified the same, even ones reads with no result; maker is
            // the last digit and individual the index itself, so entry 0 shows the id 0-0.
            indHistoryEntry e = Entry(i % 2 ? "write" : "read", static_cast<uint32_t>(i % 10),
                                      static_cast<uint32_t>(i), "UNIT" + std::to_string(i), time,
                                      i % 2 ? "same" : "");
            e.image = "image" + std::to_string(i) + ".rcf";
            index << indHistoryLine::Format(e);
        }
    }
    void RecordThree() {
        // Recorded oldest first; the window lists newest first, so row 0 is the verify entry, row
        // 1 BRAVO and row 2 ALPHA.
        Record(Folder(), Entry("read", 12, 345, "ALPHA", "2024-05-01T10:00:00Z", ""));
        Record(Folder(), Entry("write", 12, 346, "BRAVO", "2024-05-02T09:00:00Z", "same"));
        Record(Folder(), Entry("verify", 7, 1, Sjis("本社"), "2024-05-03T08:00:00Z", "differs"));
    }
    std::string Folder() const { return (dir / "history").string(); }

    cuiHistoryWindow* Open(const std::string& folder) {
        // Show hands back the window already open for this owner, if any, rather than making a
        // second one.
        window =
            cuiHistoryWindow::Show(owner, app.table, app.prompt, app.settings, folder, actions);
        return window;
    }
    template <typename T>
    T* Find(const char* name) {
        // A missing widget is reported with its object name as the failure message.
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableView* Table() { return Find<QTableView>("historyTable"); }
    int RowCount() { return Table()->model()->rowCount(); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    QString Cell(int row, int col) { return Table()->model()->index(row, col).data().toString(); }
    // Device names, top to bottom.
    QStringList Names() {
        QStringList names;
        for (int row = 0; row < RowCount(); ++row) {
            names << Cell(row, 4);
        }
        return names;
    }
    // Line n of GI_AppInd_History; the tests expect 0 as the title, 5 as column 3's header, 13 as
    // the backup box, 14, 15, 17 and 18 as the words for read, write, verify and before write, and
    // 19 and 20 for verified same and differs.
    QString Text(int line) { return Utf(app.table.GetLine("GI_AppInd_History", line)); }
    QPoint RowPoint(int row) {
        return Table()->visualRect(Table()->model()->index(row, 0)).center();
    }
    void ClickRow(int row) {
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, RowPoint(row));
    }
    void Search(const QString& text) {
        QLineEdit* search = Find<QLineEdit>("historySearch");
        // Ctrl+A then Backspace empties the field first, so each search starts from nothing rather
        // than adding to the last one.
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(search, Qt::Key_Backspace);
        // A single character at or above U+0080 sends the whole text through the input method.
        bool ascii = true;
        for (QChar ch : text) {
            ascii = ascii && ch.unicode() < 0x80;
        }
        if (ascii) {
            QTest::keyClicks(search, text);
            return;
        }
        // Japanese comes through the input method, committed as a whole.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(search, &commit);
    }

    fs::path dir;
    guitest::AppObjects app;
    cmcEeprom initial;
    QWidget* owner = new QWidget;
    cuiHistoryWindow::Actions actions;
    cuiHistoryWindow* window = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> compared;
    std::vector<int64_t> written;
    std::vector<std::string> writtenNames;
};

TEST_F(HistoryWindowTest, ListsTheEntriesNewestFirstInTheTablesWords) {
    RecordThree();
    Open(Folder());
    EXPECT_EQ(window->windowTitle(), Text(0));
    EXPECT_FALSE(window->isModal());
    ASSERT_EQ(RowCount(), 3);
    EXPECT_EQ(Table()->model()->headerData(3, Qt::Horizontal).toString(), Text(5));
    // Row 0 is the verify entry; its operation and verified columns show the table's words, and
    // maker 7 with individual 1 shows as 7-1.
    const QStringList newest = {QStringLiteral("2024-05-03T08:00:00Z"),
                                Text(17),
                                QStringLiteral("/dev/ttyUSB0"),
                                QStringLiteral("7-1"),
                                QStringLiteral("本社"),
                                QStringLiteral("MX-R77C"),
                                Text(20)};
    for (int col = 0; col < newest.size(); ++col) {
        EXPECT_EQ(Cell(0, col), newest[col]) << col;
    }
    // Row 1 is the write verified the same; row 2 is the read, which has no verified result and so
    // an empty cell.
    EXPECT_EQ(Cell(1, 1), Text(15));
    EXPECT_EQ(Cell(1, 6), Text(19));
    EXPECT_EQ(Cell(2, 1), Text(14));
    EXPECT_EQ(Cell(2, 6), QString());
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("本社"), "BRAVO", "ALPHA"}));
    // The entry buttons stay off until a row is chosen; one click on a row turns all three on.
    for (const char* name : {"historyOpen", "historyCompare", "historyWrite"}) {
        EXPECT_FALSE(Button(name)->isEnabled()) << name << " with nothing chosen";
    }
    ClickRow(1);
    for (const char* name : {"historyOpen", "historyCompare", "historyWrite"}) {
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    }
}

TEST_F(HistoryWindowTest, TheSearchKeepsWhatItFindsAsOneTypes) {
    RecordThree();
    Open(Folder());
    // The cases run in order on one window; each Search clears the field, so every case is judged
    // alone.
    const struct {
        QString typed;
        QStringList names;
    } cases[] = {
        {QStringLiteral("12-34"), {"BRAVO", "ALPHA"}},
        {QStringLiteral("12-346"), {"BRAVO"}},
        {QStringLiteral("7-1"), {QStringLiteral("本社")}},
        {QStringLiteral("alpha"), {"ALPHA"}},
        {QStringLiteral("本社"), {QStringLiteral("本社")}},
        {QStringLiteral("VERIFY"), {QStringLiteral("本社")}},
        {Text(15), {"BRAVO"}},  // the table's word for a write
        {QStringLiteral("2024-05-01"), {"ALPHA"}},
        {QStringLiteral("nowhere"), {}},
        {QString(), {QStringLiteral("本社"), "BRAVO", "ALPHA"}},
    };
    // The cases expect a match on part of a field: 12-34 finds both ids 12-345 and 12-346, alpha
    // finds ALPHA whatever the case, and an empty search brings all three back.
    for (const auto& c : cases) {
        Search(c.typed);
        EXPECT_EQ(Names(), c.names) << c.typed.toStdString();
    }
}

TEST_F(HistoryWindowTest, OpenAndCompareGetTheChosenEntrysImage) {
    RecordThree();
    Open(Folder());
    // The button, a double click and Enter each open the chosen entry; only the button press
    // compares.
    ClickRow(1);
    QTest::mouseClick(Button("historyOpen"), Qt::LeftButton);
    QTest::mouseClick(Button("historyCompare"), Qt::LeftButton);
    ClickRow(2);
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, RowPoint(2));
    ClickRow(0);
    QTest::keyClick(Table(), Qt::Key_Return);
    // Names come back as CP932 bytes from the images, hence Sjis for the Japanese one.
    EXPECT_EQ(opened, (std::vector<std::string>{"BRAVO", "ALPHA", Sjis("本社")}));
    EXPECT_EQ(compared, std::vector<std::string>{"BRAVO"});
    EXPECT_TRUE(window->isVisible()) << "Enter on the list opens; it does not close the window";
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(app.prompt.asked.empty());
}

TEST_F(HistoryWindowTest, TabbingIntoTheListChoosesTheRowItLandsOn) {
    RecordThree();
    Open(Folder());
    window->activateWindow();
    QLineEdit* search = Find<QLineEdit>("historySearch");
    search->setFocus();
    // The focus change has to go through the event loop before Tab is pressed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }));
    EXPECT_FALSE(Button("historyOpen")->isEnabled());
    // Tab lands on the list, which chooses row 0, the newest, so Enter opens that entry.
    QTest::keyClick(search, Qt::Key_Tab);
    ASSERT_TRUE(Table()->hasFocus());
    EXPECT_TRUE(Button("historyOpen")->isEnabled());
    QTest::keyClick(Table(), Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<std::string>{Sjis("本社")});
}

TEST_F(HistoryWindowTest, AnImageThatCannotBeReadIsShownAsAFileError) {
    RecordThree();
    std::vector<indHistoryEntry> entries;
    indHistory history(Folder(), app.table);
    // List reads the recorded entries and PathOf locates the image of entries[1], which is deleted
    // so reading it fails.
    ASSERT_TRUE(history.List(entries));
    fs::remove(history.PathOf(entries[1]));
    Open(Folder());
    ClickRow(1);
    QTest::mouseClick(Button("historyOpen"), Qt::LeftButton);
    QTest::mouseClick(Button("historyWrite"), Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(written.empty());
    // The two presses leave two messages in all, and the first holds the body of the file-open
    // error.
    ASSERT_EQ(app.prompt.asked.size(), 2u);
    EXPECT_NE(app.prompt.asked[0].find(app.table.GetBody(FileErr::Key(FileErr::kFileOpen))),
              std::string::npos);
}

TEST_F(HistoryWindowTest, WriteAsksNamingTheEntryAndWritesOnlyAfterOk) {
    RecordThree();
    Open(Folder());
    ClickRow(1);
    // The first press of Write meets Cancel and the second Ok; both ask the same question.
    app.prompt.answers = {cmcPrompt::Answer::Cancel, cmcPrompt::Answer::Ok};
    QTest::mouseClick(Button("historyWrite"), Qt::LeftButton);
    EXPECT_TRUE(written.empty()) << "cancelled";
    QTest::mouseClick(Button("historyWrite"), Qt::LeftButton);
    const std::string question = Sjis(
        "履歴の2（2024-05-02T09:00:00Z、機器ID 12-346、BRAVO）の設定を無線機に書き込みますか？");
    EXPECT_EQ(app.prompt.asked, (std::vector<std::string>{question, question}));
    // Numbers follow the order of recording: BRAVO, recorded second, is entry 2.
    EXPECT_EQ(written, std::vector<int64_t>{2});
    EXPECT_EQ(writtenNames, std::vector<std::string>{"BRAVO"});
}

TEST_F(HistoryWindowTest, FollowsEntriesRecordedWhileOpenAndKeepsTheChosenOne) {
    RecordThree();
    Open(Folder());
    ClickRow(1);
    // Recorded through another indHistory while the window is open; the window has to pick it up
    // on its own.
    Record(Folder(), Entry("before write", 9, 9, "DELTA", "2024-05-04T07:00:00Z", ""));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowCount() == 4; }, kWatchBoundMs));
    EXPECT_EQ(Cell(0, 4), QStringLiteral("DELTA"));
    EXPECT_EQ(Cell(0, 1), Text(18));
    // Seven selected indexes are the seven columns of one whole row; the new entry on top moves
    // BRAVO from row 1 to row 2.
    ASSERT_EQ(Table()->selectionModel()->selectedIndexes().size(), 7);
    EXPECT_EQ(Table()->selectionModel()->selectedIndexes().front().row(), 2) << "still BRAVO";
    QTest::mouseClick(Button("historyOpen"), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"BRAVO"});
}

TEST_F(HistoryWindowTest, WaitsForAHistoryFolderThatDoesNotExistYet) {
    const std::string folder = (dir / "not" / "yet" / "history").string();
    // The folder and its parents are missing when the window opens, so it starts empty and must
    // notice the folder once Record has made it.
    Open(folder);
    EXPECT_EQ(RowCount(), 0);
    for (const char* name : {"ALPHA", "BRAVO"}) {
        // Both entries share one time; the test expects the one recorded last on top.
        Record(folder, Entry("read", 1, 2, name, "2024-06-01T00:00:00Z", ""));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Cell(0, 4) == QLatin1String(name); }, kWatchBoundMs))
            << name;
    }
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(HistoryWindowTest, TheCheckBoxIsTheBackupBeforeWriteSetting) {
    // Set before Open so the box starts from the setting.
    app.settings.backupBeforeWrite = 1;
    Open(Folder());
    QCheckBox* backup = Find<QCheckBox>("historyBackup");
    EXPECT_EQ(backup->text(), Text(13));
    EXPECT_TRUE(backup->isChecked());
    // Where the box is drawn: the check box spans the window's width.
    QStyleOptionButton option;
    option.initFrom(backup);
    const QPoint box =
        backup->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, backup).center();
    // Each click on the indicator flips the setting at once, with no dialog to accept.
    QTest::mouseClick(backup, Qt::LeftButton, {}, box);
    EXPECT_EQ(app.settings.backupBeforeWrite, 0);
    QTest::mouseClick(backup, Qt::LeftButton, {}, box);
    EXPECT_EQ(app.settings.backupBeforeWrite, 1);
}

TEST_F(HistoryWindowTest, ShowKeepsOneWindowAndRaisesIt) {
    cuiHistoryWindow* first = Open(Folder());
    // A second Show gives the same window, and the owner still has one child of that type.
    EXPECT_EQ(Open(Folder()), first);
    EXPECT_EQ(owner->findChildren<cuiHistoryWindow*>().size(), 1);
    QTest::mouseClick(Button("historyClose"), Qt::LeftButton);
    // Closing leaves a deferred delete; flushing it lets the owner lose the child, so the next
    // Show makes a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner->findChildren<cuiHistoryWindow*>().empty());
    Open(Folder());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(owner->findChildren<cuiHistoryWindow*>().size(), 1);
}

// Not a timed assertion: the figures are printed, and the rows are checked.
TEST_F(HistoryWindowTest, AHundredThousandEntriesAreListedAndSearched) {
    constexpr int kCount = 100000;
    WriteIndex(Folder(), kCount);
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    const Clock::time_point start = Clock::now();
    Open(Folder());
    // processEvents runs what opening left queued, so the timing includes it.
    QCoreApplication::processEvents();
    const double shown = ms(Clock::now() - start);
    ASSERT_EQ(RowCount(), kCount);
    // Index 99999, written last, is the newest and tops the list; entry 0, maker 0 and individual
    // 0, is at the bottom.
    EXPECT_EQ(Cell(0, 4), QStringLiteral("UNIT99999")) << "newest first";
    EXPECT_EQ(Cell(kCount - 1, 3), QStringLiteral("0-0"));

    // Each keystroke filters again; the slowest one is what a person feels.
    const QString typed = QStringLiteral("UNIT12345");
    QLineEdit* search = Find<QLineEdit>("historySearch");
    double slowest = 0;
    const Clock::time_point typing = Clock::now();
    for (QChar ch : typed) {
        const Clock::time_point key = Clock::now();
        // One character at a time, each followed by processEvents, so every keystroke's filtering
        // is timed by itself.
        QTest::keyClicks(search, QString(ch));
        QCoreApplication::processEvents();
        slowest = std::max(slowest, ms(Clock::now() - key));
    }
    const double filtered = ms(Clock::now() - typing);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("UNIT12345")});
    Search(QString());
    EXPECT_EQ(RowCount(), kCount);
    std::printf(
        "history of %d entries: shown in %.0f ms; %lld keystrokes filtered in %.0f ms, "
        "the slowest %.0f ms\n",
        kCount, shown, static_cast<long long>(typed.size()), filtered, slowest);
}

}  // namespace
