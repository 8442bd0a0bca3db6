// Program > Compare and File > Compare: the document against the radio or a
// file, in a window of differing cells.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "GuiTestSupport.h"
#include "app/gui/TForm1.h"
#include "app/gui/cmcImageLists.h"
#include "app/gui/cuiCompareWindow.h"
#include "app/gui/cuiMainViews.h"
#include "app/gui/indMain.h"
#include "files/indImageFile.h"
#include "link/cmcPortMap.h"
#include "model/indActiveCell.h"
#include "model/indImageMap.h"
#include "model/indModelRules.h"
#include "runtime/cmcMemoryKeyStore.h"
#include "sheet/cuiMenu.h"
#include "sheet/qt/cmcQtText.h"
#include "sheet/qt/cuiMenuView.h"
#include "tests/e2e/SimProcess.h"

namespace {

namespace fs = std::filesystem;

// Upper bound for the radio compare, which runs as a job and is polled for with QTRY rather than
// checked at once.
constexpr int kJobBoundMs = 20000;
// The port number the settings point at; the port map sends it to the simulator's pseudo-terminal.
constexpr int32_t kSimPort = 202;
// Prefix for the port map's entries in the in-memory store; the radio test writes its mapping
// under this key plus "\Ports".
const char kMapKey[] = "CompareWindowTest";

class CompareWindowTest : public ::testing::Test {
protected:
    CompareWindowTest() {
        dir = fs::temp_directory_path() / ("compare-window-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Installs a process-wide port map backed by the test's store; the destructor puts back a
        // default map so later tests see ordinary ports.
        cmcPortMap::SetProcess(cmcPortMap(&ports, kMapKey));
        // Radio commands use this port, so the compare reaches the simulator once its path is
        // mapped.
        app.settings.comPort = kSimPort;
        app.settings.currentDirectory = dir.string();
        controller.SetArguments({QCoreApplication::applicationFilePath()});
        // The constructor body runs after every member is built, so app, controller and window all
        // exist here.
        controller.Startup(window, cmcImageLists::Tree(), cmcImageLists::Toolbar());
    }
    ~CompareWindowTest() override {
        cmcPortMap::SetProcess(cmcPortMap());
        fs::remove_all(dir);
    }

    // The document's image with another device name, saved as a file.
    fs::path Renamed(const char* name, const char* deviceName) {
        // Starts from the document's current image, so the file differs from the document only in
        // the device name.
        cmcEeprom image = controller.Document().Current();
        for (int32_t i = 0; i < indImageMap::kNameTextBytes; ++i) {
            // Past the name's end the index sticks at strlen, which reads the terminating zero, so
            // the rest is zero-filled. For example "RADIO" fills the first five bytes and every
            // later byte of the field with 0.
            image.SetByte(
                indImageMap::kOwnName + i,
                static_cast<uint8_t>(deviceName[std::min<size_t>(i, strlen(deviceName))]));
        }
        const fs::path path = dir / name;
        // Save must return 0; the returned path is used either way.
        EXPECT_EQ(indImageFile(app.table, nullptr).Save(path.string(), image), 0);
        return path;
    }
    QAction* Item(const char* link) {
        const int32_t id = indActiveCell::LinkId(link);
        // A std::function lets the lambda call itself. The search is depth-first and returns the
        // first item whose cell carries the link id, or nullptr.
        std::function<cuiMenuItem*(cuiMenuItem&)> find = [&](cuiMenuItem& at) -> cuiMenuItem* {
            if (at.cell && at.cell->link == id) {
                return &at;
            }
            for (const auto& child : at.children) {
                if (cuiMenuItem* found = find(*child)) {
                    return found;
                }
            }
            return nullptr;
        };
        cuiMenuItem* item = find(controller.Views()->Menu()->Root());
        // nullptr either when no item has the link or when the menu view gives no action for it.
        return item ? controller.Views()->MenuView()->ActionFor(*item) : nullptr;
    }
    // Found by object name, so it is nullptr while no compare window exists.
    cuiCompareWindow* Shown() { return window.findChild<cuiCompareWindow*>("compareWindow"); }
    QString Cell(int row, int col) {
        auto* table = Shown()->findChild<QTableWidget*>("compareTable");
        // An empty QString stands for a missing table or cell, which lets a test expect a blank
        // cell.
        return table && table->item(row, col) ? table->item(row, col)->text() : QString();
    }
    QString Text(int line) {
        // Window and column texts come from the table's lines in CP932 and are converted for
        // comparison.
        return cmcQtText::FromCp932(app.table.GetLine("GI_AppInd_Compare", line));
    }

    fs::path dir;
    cmcMemoryKeyStore ports;
    guitest::AppObjects app;
    // Only the radio test starts a simulator, after its memory file has been written.
    std::unique_ptr<test::SimProcess> sim;
    // Built from references into app, so app must stay declared before controller.
    indMain controller{app.table, app.settings, app.events, app.prompt};
    TForm1 window;
};

TEST_F(CompareWindowTest, ProgramCompareShowsWhatTheRadioHoldsAndKeepsTheDocument) {
    // The simulator loads the renamed file as its memory, so the radio's device name is RADIO
    // while the document keeps its own.
    sim = std::make_unique<test::SimProcess>(
        std::vector<std::string>{"--no-pace", "--memory", Renamed("radio.rcf", "RADIO").string()});
    // Maps COM202 to the pseudo-terminal's path, the port the settings name.
    ports.WriteString(std::string(kMapKey) + "\\Ports", "COM" + std::to_string(kSimPort),
                      sim->Path());
    // A byte copy of the document, checked later to show the compare changed nothing.
    const cmcEeprom before = controller.Document().Current();
    QAction* compare = Item("CL_Menu_Clone_Compare");
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->text(), QStringLiteral("比較(&C)"));
    compare->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Shown() != nullptr, kJobBoundMs);
    EXPECT_EQ(Shown()->windowTitle(), Text(0));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("本体設定"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("機器名称"));
    EXPECT_EQ(Cell(0, 4), QStringLiteral("RADIO"));
    auto* table = Shown()->findChild<QTableWidget*>("compareTable");
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), Text(6));
    // Compares the whole image byte by byte; IsModified below adds the document's own flag.
    EXPECT_TRUE(std::equal(before.Data(), before.Data() + before.GetSize(),
                           controller.Document().Current().Data()))
        << "the document stays as it was";
    EXPECT_FALSE(controller.Document().IsModified());
}

TEST_F(CompareWindowTest, FileCompareListsTheDifferencesOrSaysThereAreNone) {
    // The file dialog is answered with this path.
    app.prompt.paths = {Renamed("other.rcf", "OTHER").string()};
    QAction* compare = Item("CL_Menu_File_Compare");
    ASSERT_NE(compare, nullptr);
    compare->trigger();
    // Checked at once: unlike the radio compare, the file compare leaves its window behind as soon
    // as the action returns.
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->windowTitle(), Text(1));
    // Column 3 of the first row is empty here, while column 4 shows the file's device name.
    EXPECT_EQ(Cell(0, 3), QString());
    EXPECT_EQ(Cell(0, 4), QStringLiteral("OTHER"));
    // The same file as the document: the window says so, and replaces the
    // earlier one.
    cmcEeprom same = controller.Document().Current();
    const fs::path path = dir / "same.rcf";
    ASSERT_EQ(indImageFile(app.table, nullptr).Save(path.string(), same), 0);
    app.prompt.paths = {path.string()};
    compare->trigger();
    // The replaced window's deletion is posted; flushing it here leaves only the new window to be
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window.findChildren<cuiCompareWindow*>().size(), 1);
    // The compareNone widget is the window's way of saying no cell differs.
    EXPECT_NE(Shown()->findChild<QWidget*>("compareNone"), nullptr);
    // Cancelled file dialog: no window.
    Shown()->close();
    // Flushed so the closed window is really gone before the last trigger is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    compare->trigger();
    EXPECT_EQ(Shown(), nullptr);
}

}  // namespace
