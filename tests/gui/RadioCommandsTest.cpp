// The radio commands against the simulated radio on a pseudo-terminal: the
// clone jobs run on the Qt event loop, so the tests wait for their end with a
// generous bound rather than a fixed sleep.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "GridTestSupport.h"
#include "GuiTestSupport.h"
#include "app/gui/cuiInformation.h"
#include "app/gui/cuiPortSelect.h"
#include "app/gui/cuiProgress.h"
#include "app/gui/cuiRadioCommands.h"
#include "files/indHistory.h"
#include "files/indImageFile.h"
#include "link/cmcPortMap.h"
#include "link/cmcSerialPort.h"
#include "model/indModelRules.h"
#include "model/indRadioSettings.h"
#include "tests/e2e/SimProcess.h"
#include "util/cmcStr.h"

namespace {

namespace fs = std::filesystem;

// Bound, in milliseconds, on a whole clone job, so a hung job fails the test instead of stalling
// it.
constexpr int kJobBoundMs = 20000;
// The port the simulator is mapped to; the settings select it.
constexpr int32_t kSimPort = 200;
// Mapped to a path that never exists, so opening this port fails.
constexpr int32_t kDeadPort = 199;
// Key of this test's port map in the memory store.
const char kMapKey[] = "RadioCommandsTest";

std::string Slurp(const fs::path& path) {
    // Reads the whole file as bytes; a missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers as told and lets a test look at the windows while a box is up.
class WatchingPrompt : public test::AnsweringPrompt {
public:
    // The hook runs before the answer is given, so a test sees the windows as they stand while the
    // box is up.
    Answer Message(const std::string& text, const std::string& caption, Icon icon,
                   Buttons buttons) override {
        if (onMessage) {
            onMessage();
        }
        return AnsweringPrompt::Message(text, caption, icon, buttons);
    }
    std::function<void()> onMessage;
};

// The document of the tests, whose information sheet reads what the
// commands identified.
class CommandsHost : public test::FakeDocHost {
public:
    // Each message the commands show goes to the watching prompt, which records it in asked.
    cmcPrompt& Prompt() override { return watching; }
    // Forwards to the commands object, so commands must be set first; Commands() sets it.
    uint16_t RadioModelCode() override { return commands->RadioModelCode(); }
    uint16_t RadioExtraCode() override { return commands->RadioExtraCode(); }
    const RadioInfo& RadioInformation() override { return commands->RadioInformation(); }

    cuiRadioCommands* commands = nullptr;
    WatchingPrompt watching;
};

// A port that never opens and counts the attempts.
class CountingPort : public cmcSerialPort {
public:
    explicit CountingPort(int& opens) : m_opens(opens) {}
    // Counts each attempt and always fails, so no transfer can start; the other methods report an
    // idle, empty port.
    bool Open(int, const std::string&) override {
        ++m_opens;
        return false;
    }
    void Close() override {}
    bool IsOpen() const override { return false; }
    void Write(const uint8_t*, size_t) override {}
    size_t Read(uint8_t*, size_t) override { return 0; }
    size_t InputCount() override { return 0; }
    size_t OutputPending() override { return 0; }
    bool HasWriteError() const override { return false; }

private:
    // Refers to the test's counter, which must outlive the port.
    int& m_opens;
};

class RadioCommandsTest : public ::testing::Test {
protected:
    RadioCommandsTest() {
        dir = fs::temp_directory_path() / ("radio-commands-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Overwrites the memory file, so each test starts from the same image.
        fs::copy_file(MX_BIN_DIR "/MXR77C.rcs", Memory(), fs::copy_options::overwrite_existing);
        // The process-wide map is the fixture's store, read by each port open.
        cmcPortMap::SetProcess(cmcPortMap(&ports, kMapKey));
        MapPort(kDeadPort, (dir / "no-such-device").string());
        app.settings.comPort = kSimPort;
        owner.resize(500, 300);
        // Owner is the shown parent of the progress, information and port windows that the tests
        // look up with findChild.
        owner.show();
    }
    ~RadioCommandsTest() override {
        // Destroys the commands and their windows before the map is reset and the folder removed.
        commands.reset();
        cmcPortMap::SetProcess(cmcPortMap());
        fs::remove_all(dir);
    }

    fs::path Memory() const { return dir / "radio.rcf"; }

    void MapPort(int32_t port, const std::string& path) {
        ports.WriteString(std::string(kMapKey) + "\\Ports", "COM" + std::to_string(port), path);
    }

    // The simulator with our memory file on the selected port.
    std::unique_ptr<test::SimProcess> StartSim(std::vector<std::string> faults = {}) {
        // The fixed options are put first, and the test's fault options follow them.
        faults.insert(faults.begin(), {"--no-pace", "--memory", Memory().string()});
        auto sim = std::make_unique<test::SimProcess>(faults);
        // Maps the selected port to this simulator's terminal, replacing any earlier mapping.
        MapPort(kSimPort, sim->Path());
        return sim;
    }

    cuiRadioCommands& Commands(std::unique_ptr<cmcSerialPort> port = nullptr) {
        // Each call replaces the earlier commands object, destroying it, and points the host at
        // the new one.
        commands = std::make_unique<cuiRadioCommands>(owner, host, app.settings, std::move(port));
        host.commands = commands.get();
        return *commands;
    }

    cuiRadioCommands::Done Keep() {
        // The code is stored in result. Tests that run a second job reset result first, since
        // Ended waits only for a value.
        return [this](int32_t code) { result = code; };
    }
    bool Ended() {
        return QTest::qWaitFor([this] { return result.has_value(); }, kJobBoundMs);
    }

    cmcEeprom OpenImage(const fs::path& path) {
        cmcEeprom image;
        image.SetSize(indModelRules::kImageSize);
        // The path is streamed into the failure message; the image is returned even if opening
        // fails.
        EXPECT_EQ(indImageFile(host.Table(), nullptr).Open(path.string(), image), 0) << path;
        return image;
    }

    // The first progress window under owner, or null when none exists.
    cuiProgress* Progress() { return owner.findChild<cuiProgress*>(); }

    std::string Text(const char* key, int line = 0) { return host.Table().GetLine(key, line); }

    fs::path dir;
    guitest::AppObjects app;
    cmcMemoryKeyStore ports;
    CommandsHost host;
    QWidget owner;
    std::unique_ptr<cuiRadioCommands> commands;
    std::optional<int32_t> result;
};

TEST_F(RadioCommandsTest, ReadFillsTheImageBehindTheProgressWindow) {
    auto sim = StartSim();
    ASSERT_FALSE(sim->Path().empty());
    cmcEeprom current;
    current.SetSize(indModelRules::kImageSize);
    ASSERT_TRUE(Commands().Read(current, Keep()));
    EXPECT_FALSE(owner.isEnabled());
    // The progress window shows through the event loop, so its appearance is awaited.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Progress() != nullptr && Progress()->isVisible(); },
                                kJobBoundMs));
    EXPECT_EQ(Progress()->windowTitle().toStdString(),
              Cp932::ToUtf8(Text("GI_AppInd_Progress_Caption", 1)));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*result, 0);
    // After the end the window may be gone or only hidden; either passes.
    EXPECT_TRUE(Progress() == nullptr || !Progress()->isVisible());
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_TRUE(host.watching.asked.empty());
    const cmcEeprom expected = OpenImage(Memory());
    // The image read from the radio must equal the simulator's memory file byte for byte.
    EXPECT_TRUE(std::equal(current.Data(), current.Data() + current.GetSize(), expected.Data()));
}

TEST_F(RadioCommandsTest, ConfirmedWriteReachesTheRadioAndSaysSo) {
    auto sim = StartSim();
    cmcEeprom current = OpenImage(Memory());
    // Something the radio does not hold yet, inside the clone-write range.
    const uint8_t mark[] = {0xA5, 0x5A, 0xC3};
    current.SetBlock(0x02BC, mark, sizeof mark);
    // The test first makes sure the radio does not already hold the mark, so the later comparison
    // proves that the write carried it.
    ASSERT_FALSE(std::equal(mark, mark + sizeof mark, OpenImage(Memory()).Data() + 0x02BC));
    ASSERT_TRUE(Commands().Write(current, false, true, Keep()));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*result, 0);
    const std::vector<std::string> said{Text("GI_Mess_Confirm_CloneWrite"),
                                        host.Table().GetBody("GI_Mess_CloneWrite_Succeeded")};
    EXPECT_EQ(host.watching.asked, said);
    const cmcEeprom radio = OpenImage(Memory());
    // Compares the span from 0x02BC up to 0x0B70 of the sent image with the simulator's file after
    // the write.
    EXPECT_TRUE(
        std::equal(current.Data() + 0x02BC, current.Data() + 0x0B70, radio.Data() + 0x02BC));
}

TEST_F(RadioCommandsTest, CancelledWriteSendsNothing) {
    auto sim = StartSim();
    const std::string before = Slurp(Memory());
    cmcEeprom current = OpenImage(Memory());
    const uint8_t mark[] = {0xA5};
    current.SetBlock(0x02BC, mark, sizeof mark);
    // The confirmation box is answered with Cancel.
    host.watching.answer = cmcPrompt::Answer::Cancel;
    ASSERT_TRUE(Commands().Write(current, false, true, Keep()));
    // No wait is needed: the cancelled write calls back before Write returns.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, cuiRadioCommands::kCancelled);
    EXPECT_FALSE(commands->IsBusy());
    EXPECT_EQ(host.watching.asked, std::vector<std::string>{Text("GI_Mess_Confirm_CloneWrite")});
    // The simulator's file is byte for byte as before.
    EXPECT_EQ(Slurp(Memory()), before);
}

TEST_F(RadioCommandsTest, WriteWithADataErrorNeverOpensThePort) {
    int opens = 0;
    cuiRadioCommands& radio = Commands(std::make_unique<CountingPort>(opens));
    // The error counter reports one error, which stops the write before any port work.
    radio.SetErrorCount([] { return 1; });
    bool disabled = false;
    // Records whether the main window was ever disabled.
    radio.enableMainWindow = [&disabled](bool enable) { disabled = disabled || !enable; };
    cmcEeprom current = OpenImage(Memory());
    ASSERT_TRUE(radio.Write(current, false, true, Keep()));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*result, indCloneFlow::kDataErrors);
    EXPECT_EQ(host.watching.asked,
              std::vector<std::string>{host.Table().GetBody("GI_Mess_DataError")});
    EXPECT_EQ(opens, 0);
    EXPECT_FALSE(disabled);
    // A caller that does not want to hear the end may pass no callback.
    EXPECT_TRUE(radio.Write(current, true, true, {}));
    // The second write also shows the message at once, so asked holds two entries with no wait.
    EXPECT_EQ(host.watching.asked.size(), 2u);
}

TEST_F(RadioCommandsTest, SilentRadioShowsTheTimeOutReport) {
    auto sim = StartSim({"--silent"});
    cmcEeprom current;
    current.SetSize(indModelRules::kImageSize);
    // A copy kept to prove that a failed read leaves the image as it was.
    const cmcEeprom untouched = current;
    ASSERT_TRUE(Commands().Read(current, Keep()));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*result, 4);
    // No answer, an empty line, the check list's first four lines, an empty
    // line and the closing line.
    const char* check = "GI_Mess_CloneErr_Check";
    const std::string report = Text("GI_Mess_CloneErr_Head", 4) + "\n\n" + Text(check, 0) + "\n" +
                               Text(check, 1) + "\n" + Text(check, 2) + "\n" + Text(check, 3) +
                               "\n\n" + Text(check, 9);
    EXPECT_EQ(host.watching.asked, std::vector<std::string>{report});
    EXPECT_TRUE(std::equal(current.Data(), current.Data() + current.GetSize(), untouched.Data()));
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(RadioCommandsTest, RadioFallingSilentMidwayIsReportedAboveTheProgressWindow) {
    auto sim = StartSim({"--stop-midway"});
    cmcEeprom current;
    current.SetSize(indModelRules::kImageSize);
    bool progressSeen = false;
    // Starts true, so only an actual sample taken at the report can clear it.
    bool progressOverReport = true;
    host.watching.onMessage = [&] {
        // Samples, at the moment the report is shown, whether the progress window is still
        // visible.
        progressOverReport = Progress() != nullptr && Progress()->isVisible();
    };
    ASSERT_TRUE(Commands().Read(current, Keep()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Polled on each wait tick, so a progress window shown only briefly is still caught.
            progressSeen = progressSeen || (Progress() != nullptr && Progress()->isVisible());
            return result.has_value();
        },
        kJobBoundMs));
    EXPECT_EQ(*result, 4);
    EXPECT_TRUE(progressSeen);
    ASSERT_EQ(host.watching.asked.size(), 1u);
    // rfind at position 0 checks that the report begins with the head line.
    EXPECT_EQ(host.watching.asked[0].rfind(Text("GI_Mess_CloneErr_Head", 4), 0), 0u);
    EXPECT_FALSE(progressOverReport);
}

// The simulator at the line's own pace, killed once a good part of the image
// has passed: the report follows at once, the document is untouched and the
// hung-up port is not spun on. A read is counted by what the radio sent, a
// write by what this program sent (the simulator also reads its memory file).
TEST_F(RadioCommandsTest, PulledCableEndsTheCloneAtOnceAndSaysSo) {
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "write" : "read");
        result.reset();
        host.watching.asked.clear();
        // A new simulator at the line's own pace, so there is time to kill it mid-transfer.
        auto sim = std::make_unique<test::SimProcess>(std::vector<std::string>{"--memory", Memory().string()});
        MapPort(kSimPort, sim->Path());
        cmcEeprom current = OpenImage(Memory());
        const cmcEeprom untouched = current;
        const pid_t counted = writing ? ::getpid() : sim->Pid();
        // The written-bytes counter of the counted process.
        const char* counter = "wchar";
        const long long before = test::SimProcess::IoCount(counted, counter);
        // Processor time of this process from the job's start, so busy spinning on the dead port
        // would show.
        const std::clock_t cpuAtStart = std::clock();
        ASSERT_TRUE(writing ? Commands().Write(current, false, false, Keep()) : Commands().Read(current, Keep()));
        // Waits until more than 1000 bytes have passed since the start, so the kill falls
        // mid-clone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::SimProcess::IoCount(counted, counter) > before + 1000; },
                                    kJobBoundMs));
        ::kill(sim->Pid(), SIGKILL);
        // Times from the kill to the job's end.
        QElapsedTimer sincePulled;
        sincePulled.start();
        ASSERT_TRUE(Ended());
        const qint64 ms = sincePulled.elapsed();
        const double cpu = static_cast<double>(std::clock() - cpuAtStart) / CLOCKS_PER_SEC;
        // The path is taken before Stop, since the report names it.
        const std::string path = sim->Path();
        sim->Stop();
        EXPECT_EQ(*result, 4);
        EXPECT_LT(ms, 500);
        EXPECT_LT(cpu, 0.1);
        ASSERT_EQ(host.watching.asked.size(), 1u);
        EXPECT_NE(host.watching.asked[0].find(cmcStr::Fill(Text("GI_Mess_PortErr_Cause", 7), {path})),
                  std::string::npos);
        EXPECT_TRUE(std::equal(current.Data(), current.Data() + current.GetSize(), untouched.Data()));
        EXPECT_TRUE(owner.isEnabled());
    }
}

// Every read and write that went well is kept, with what the radio said of
// itself and the image; a failed clone keeps nothing; a history that cannot
// be written is a warning after a clone that still succeeds.
TEST_F(RadioCommandsTest, ClonesThatWentWellAreKeptInTheHistory) {
    auto sim = StartSim();
    const std::string folder = (dir / "history").string();
    // Points the history at a folder in the test's temporary folder.
    Commands().History().SetFolder(folder);
    cmcEeprom current;
    current.SetSize(indModelRules::kImageSize);
    // Lists the entries kept so far in the folder, failing the test if the listing fails.
    const auto entries = [&] {
        std::vector<indHistoryEntry> list;
        EXPECT_TRUE(indHistory(folder, host.Table()).List(list));
        return list;
    };
    ASSERT_TRUE(commands->Read(current, Keep()));
    ASSERT_TRUE(Ended());
    ASSERT_EQ(*result, 0);
    std::vector<indHistoryEntry> kept = entries();
    ASSERT_EQ(kept.size(), 1u);
    // What the radio said of itself, read from the image the clone brought back, to compare with
    // the entry.
    const indRadioSettings self = indRadioSettings::Read(current);
    EXPECT_EQ(kept[0].operation, "read");
    EXPECT_EQ(kept[0].port, "COM" + std::to_string(kSimPort));
    EXPECT_EQ(kept[0].model, "KT-R77C");
    EXPECT_EQ(kept[0].revision, "1.0");
    EXPECT_EQ(kept[0].makerId, self.makerId);
    EXPECT_EQ(kept[0].individualNo, self.individualNo);
    EXPECT_EQ(kept[0].deviceName, self.name);
    EXPECT_EQ(kept[0].time.size(), 20u);
    cmcEeprom image;
    image.SetSize(indModelRules::kImageSize);
    // Reads back the image the entry kept; 0 means success.
    ASSERT_EQ(indHistory(folder, host.Table()).Image(kept[0], image), 0);
    EXPECT_TRUE(std::equal(image.Data(), image.Data() + image.GetSize(), current.Data()));

    // With the option on, what the radio held comes first.
    app.settings.backupBeforeWrite = 1;
    result.reset();
    ASSERT_TRUE(commands->Write(current, false, false, Keep()));
    ASSERT_TRUE(Ended());
    ASSERT_EQ(*result, 0);
    kept = entries();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].operation, "before write");
    EXPECT_EQ(kept[2].operation, "write");

    // A radio that does not answer leaves nothing.
    result.reset();
    // Reading from the dead port fails and must add no entry.
    app.settings.comPort = kDeadPort;
    ASSERT_TRUE(commands->Read(current, Keep()));
    ASSERT_TRUE(Ended());
    EXPECT_NE(*result, 0);
    EXPECT_EQ(entries().size(), 3u);

    // A folder that cannot be made: the read still succeeds, and says so after.
    std::ofstream(dir / "not-a-folder").put('x');
    commands->History().SetFolder((dir / "not-a-folder" / "history").string());
    app.settings.comPort = kSimPort;
    result.reset();
    host.watching.asked.clear();
    ASSERT_TRUE(commands->Read(current, Keep()));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*result, 0);
    ASSERT_EQ(host.watching.asked.size(), 1u);
    // The warning line filled with an empty string; the message must begin with it.
    const std::string warning = cmcStr::Fill(Text("GI_Mess_HistoryErr"), {""});
    EXPECT_EQ(host.watching.asked[0].rfind(warning, 0), 0u) << host.watching.asked[0];
}

TEST_F(RadioCommandsTest, RadioInformationShowsTheModelName) {
    auto sim = StartSim();
    ASSERT_TRUE(Commands().RadioInfo(Keep()));
    ASSERT_TRUE(Ended());
    ASSERT_EQ(*result, 0);
    auto* window = owner.findChild<cuiInformation*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), Cp932::ToUtf8(Text("GI_Sys_AppTitle")));
    // The owner stays disabled while the information window is open.
    EXPECT_FALSE(owner.isEnabled());
    auto* panel = window->findChild<cuiSheetPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Sheet(), nullptr);
    const gridtest::CellPos model = gridtest::FindLinked(*panel->Sheet(), "CL_CloneInfo_Model");
    EXPECT_EQ(gridtest::Shown(*panel->Sheet(), model), "KT-R77C");
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("informationOk")),
                      Qt::LeftButton);
    // The window goes away by deferred deletion, so pending deletions are delivered before
    // checking.
    gridtest::FlushDeleted();
    EXPECT_EQ(owner.findChild<cuiInformation*>(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(RadioCommandsTest, PortDialogOkStoresThePort) {
    cuiRadioCommands& radio = Commands();
    // Runs once the dialog's own loop has started. It replaces the port number with 12 and presses
    // OK, which ends PortDialog.
    QTimer::singleShot(0, [this] {
        auto* dialog = owner.findChild<cuiPortSelect*>();
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("portInput"));
        edit->selectAll();
        QTest::keyClicks(edit, "12");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("portOk")),
                          Qt::LeftButton);
    });
    EXPECT_TRUE(radio.PortDialog(0));
    EXPECT_EQ(app.settings.comPort, 12);
}

TEST_F(RadioCommandsTest, SearchSelectsThePortTheRadioAnswersOn) {
    auto sim = StartSim();
    // A different port is selected first, so the change to kSimPort is visible.
    app.settings.comPort = 1;
    cuiRadioCommands& radio = Commands();
    // The dead port is offered first; the search must pass over it to the one that answers.
    std::vector<int32_t> candidates{kDeadPort, kSimPort};
    radio.SetScanner([&candidates] { return candidates; });
    ASSERT_TRUE(radio.Search(Keep()));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(app.settings.comPort, kSimPort);
    const std::string found =
        cmcStr::Format(Text("GI_Mess_PortSearch_Succeeded").c_str(), static_cast<int>(kSimPort));
    EXPECT_EQ(host.watching.asked, std::vector<std::string>{found});
}

TEST_F(RadioCommandsTest, SearchWithoutPortsSaysSoAndKeepsThePort) {
    cuiRadioCommands& radio = Commands();
    // No candidates at all: the search ends with an error code and the message, and the selected
    // port stays the one set by the fixture.
    radio.SetScanner([] { return std::vector<int32_t>{}; });
    ASSERT_TRUE(radio.Search(Keep()));
    ASSERT_TRUE(Ended());
    EXPECT_NE(*result, 0);
    EXPECT_EQ(app.settings.comPort, kSimPort);
    EXPECT_EQ(host.watching.asked, std::vector<std::string>{Text("GI_Mess_PortErr_Search")});
}

}  // namespace
