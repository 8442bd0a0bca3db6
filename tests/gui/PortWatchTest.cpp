// Cables plugged in and pulled out, seen by the application: the status
// bar's notices of the selected port, the port dialog's list while it is
// open, and the search's report naming the adapter. Real links to a real
// pseudo-terminal in a temporary folder stand for the devices; the tests wait
// on the Qt event loop for what the watch reports, with a generous bound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <optional>

#include "GuiTestSupport.h"
#include "app/cmcDocument.h"
#include "app/gui/cuiPortNotices.h"
#include "app/gui/cuiPortSelect.h"
#include "app/gui/cuiRadioCommands.h"
#include "link/cmcPortList.h"
#include "link/cmcPortMap.h"
#include "link/cmcPortWatch.h"
#include "tests/core/FakeDocHost.h"
#include "tests/e2e/SimProcess.h"
#include "util/cmcStr.h"

namespace {

namespace fs = std::filesystem;

// Bound, in milliseconds, on waiting for any report from the watch.
constexpr int kBoundMs = 5000;
// Longer bound for the search, which runs a clone job against the simulator.
constexpr int kJobBoundMs = 20000;
// Key under which the test's own port map lives in the memory store. It maps COM numbers to paths
// in the temporary folder.
const char kMapKey[] = "PortWatchTest";
// A sysfs root that does not exist. It is given wherever the code takes a root under which no
// device should be found.
const char kNoSysfs[] = "/nonexistent-sysfs";
// The name expected from the fake sysfs in SysfsNaming: the product file's text, then the
// manufacturer and the driver's name in parentheses.
const char kAdapter[] = "FT232R USB UART (FTDI, ftdi_sio)";

class PortWatchGuiTest : public ::testing::Test {
protected:
    PortWatchGuiTest() {
        // The folder is named after the process id, so separate runs do not share it. It is
        // cleared first in case an earlier run left it behind.
        dir = fs::temp_directory_path() / ("port-watch-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A real pseudo-terminal. Its slave path, ptsname, is what the plugged links point at, and
        // ptyPath stays empty if any step fails.
        pty = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (pty >= 0 && ::grantpt(pty) == 0 && ::unlockpt(pty) == 0) {
            ptyPath = ::ptsname(pty);
        }
        // COM150 and COM200 map to links that do not exist yet: making a link plugs the cable in,
        // and removing it pulls the cable out. COM200 is the selected port.
        MapPort(150, Other());
        MapPort(200, Radio());
        app.settings.comPort = 200;
        app.events.Listen(cmcEvMan::Listener(this, &PortWatchGuiTest::Hear));
    }
    ~PortWatchGuiTest() override {
        // Stops listening before the members, app among them, are destroyed after this body.
        app.events.Unlisten(cmcEvMan::Listener(this, &PortWatchGuiTest::Hear));
        // Puts the process-wide map back to an empty one, since the search test installs the
        // fixture's.
        cmcPortMap::SetProcess(cmcPortMap());
        if (pty >= 0) {
            ::close(pty);
        }
        fs::remove_all(dir);
    }

    std::string Radio() const { return (dir / "radio").string(); }
    std::string Other() const { return (dir / "other").string(); }
    void MapPort(int port, const std::string& path) {
        ports.WriteString(std::string(kMapKey) + "\\Ports", "COM" + std::to_string(port), path);
    }
    void Plug(const std::string& link, const std::string& target) {
        fs::create_symlink(target, link);
    }

    // A sysfs in which the given tty is an FTDI adapter's port.
    std::string SysfsNaming(const std::string& tty) {
        const fs::path sys = dir / "sys";
        // The USB device folder holds the id and name files; its interface holds ttyUSB0, whose
        // driver link names the driver. class/tty/<tty>/device leads from the tty's name back to
        // that port.
        const fs::path usb = sys / "devices/pci0000:00/0000:00:14.0/usb1/1-1";
        const fs::path port = usb / "1-1:1.0/ttyUSB0";
        fs::create_directories(port);
        fs::create_directories(sys / "bus/usb-serial/drivers/ftdi_sio");
        fs::create_directory_symlink(sys / "bus/usb-serial/drivers/ftdi_sio", port / "driver");
        for (const auto& [file, text] :
             {std::pair{"idVendor", "0403"}, std::pair{"idProduct", "6001"},
              std::pair{"manufacturer", "FTDI"}, std::pair{"product", "FT232R USB UART"}}) {
            std::ofstream(usb / file) << text << "\n";
        }
        fs::create_directories(sys / "class/tty" / tty);
        fs::create_directory_symlink(port, sys / "class/tty" / tty / "device");
        return sys.string();
    }

    std::unique_ptr<cmcPortWatch> Watch() {
        // Each call gives a new watch over the fixture's map, with no fixed device paths. The
        // caller takes ownership of it.
        return std::make_unique<cmcPortWatch>(std::vector<std::string>{}, map, kNoSysfs);
    }

    void Hear(const cmcEvent& event) {
        // Only status-panel events are kept, as their text and in arrival order.
        if (event.code == cmcDocument::kStatusPanel) {
            statuses.push_back(event.Text());
        }
    }
    bool StatusCount(size_t count) {
        // True as soon as at least count notices arrived, false after kBoundMs.
        return QTest::qWaitFor([&] { return statuses.size() >= count; }, kBoundMs);
    }
    std::string Notice(int line, const std::string& name) {
        // Fills the notice line, 0 for plugged and 1 for pulled as the tests use them, with the
        // port number 200 and the device's name.
        return cmcStr::Fill(table.GetLine("GI_Mess_PortWatch", line), {"200", name});
    }

    guitest::AppObjects app;
    cmcGTex& table = test::BuiltinTableForTests();
    cmcMemoryKeyStore ports;
    cmcPortMap map{&ports, kMapKey};
    fs::path dir;
    int pty = -1;
    std::string ptyPath;
    std::vector<std::string> statuses;
};

TEST_F(PortWatchGuiTest, NoticesTellOfTheSelectedPortOnly) {
    ASSERT_FALSE(ptyPath.empty());
    cuiPortNotices notices(table, app.settings, app.events, Watch());
    // Another port first: it passes in silence.
    Plug(Other(), ptyPath);
    Plug(Radio(), ptyPath);
    // Had COM150 given a notice, the first status would be the wrong one and the final list would
    // not match.
    ASSERT_TRUE(StatusCount(1));
    fs::remove(Radio());
    ASSERT_TRUE(StatusCount(2));
    // Without a label the device is named by its path.
    EXPECT_EQ(statuses, (std::vector<std::string>{Notice(0, Radio()), Notice(1, Radio())}));
}

TEST_F(PortWatchGuiTest, NoticesNameTheAdapterEvenWhenItIsGone) {
    ASSERT_FALSE(ptyPath.empty());
    // The fake sysfs is made for the pty's own tty name, its file name under the pts folder, so
    // the survey links COM200's target to the adapter.
    const cmcPortSurvey survey(SysfsNaming(fs::path(ptyPath).filename().string()), kNoSysfs);
    cuiPortNotices notices(table, app.settings, app.events, Watch(), survey);
    Plug(Radio(), ptyPath);
    ASSERT_TRUE(StatusCount(1));
    fs::remove(Radio());
    ASSERT_TRUE(StatusCount(2));
    EXPECT_EQ(statuses, (std::vector<std::string>{Notice(0, kAdapter), Notice(1, kAdapter)}));
}

TEST_F(PortWatchGuiTest, OpenDialogRefillsAndKeepsTheChoice) {
    ASSERT_FALSE(ptyPath.empty());
    Plug(Other(), ptyPath);
    QWidget owner;
    // The dialog starts on COM150 and refills from ListRegistryPorts. Here that gives only the
    // mapped ports whose links exist: "150" at first, "200" added after it while Radio is plugged.
    cuiPortSelect dialog(&owner, table, app.prompt, cmcPortChoice::Variant::Registry, 150, [this] {
        QStringList list;
        for (const std::string& number : cmcPortList::ListRegistryPorts(map, kNoSysfs)) {
            list << QString::fromStdString(number);
        }
        return list;
    });
    // Gives the dialog a watch, so the list is refilled while the dialog is open.
    dialog.Follow(Watch());
    auto* list = qobject_cast<QComboBox*>(dialog.Input());
    ASSERT_NE(list, nullptr);
    dialog.show();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentText(), "150");

    Plug(Radio(), ptyPath);
    // The new port is added after the chosen one, and the choice stays 150.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; }, kBoundMs));
    EXPECT_EQ(list->itemText(1), "200");
    EXPECT_EQ(list->currentText(), "150");

    fs::remove(Radio());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 1; }, kBoundMs));
    EXPECT_EQ(list->currentText(), "150");
}

TEST_F(PortWatchGuiTest, SearchReportNamesTheAdapterItFound) {
    const fs::path memory = dir / "radio.rcf";
    // A fresh copy of the memory file for the simulator to serve on its own terminal.
    fs::copy_file(MX_BIN_DIR "/MXR77C.rcs", memory);
    test::SimProcess sim({"--no-pace", "--memory", memory.string()});
    ASSERT_FALSE(sim.Path().empty());
    MapPort(200, sim.Path());
    // Installs the fixture's map process-wide, so the search finds COM200 at the simulator's path.
    cmcPortMap::SetProcess(map);
    test::FakeDocHost host;
    QWidget owner;
    cuiRadioCommands commands(owner, host, app.settings);
    // The scanner offers only 200, so the report names one port.
    commands.SetScanner([] { return std::vector<int32_t>{200}; });
    commands.SetSurvey(
        cmcPortSurvey(SysfsNaming(fs::path(sim.Path()).filename().string()), kNoSysfs));
    std::optional<int32_t> result;
    ASSERT_TRUE(commands.Search([&result](int32_t code) { result = code; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kJobBoundMs));
    EXPECT_EQ(*result, 0);
    const std::string found =
        cmcStr::Format(table.GetLine("GI_Mess_PortSearch_Succeeded", 0).c_str(), 200);
    // The report is the success line, a blank line, then "COM200: " and the adapter's name.
    EXPECT_EQ(host.prompt.asked,
              std::vector<std::string>{found + "\n\nCOM200: " + std::string(kAdapter)});
}

}  // namespace
