// The demo mode's radio: the simulator beside the programs, reached through
// an ordinary port number for as long as the demo runs.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <optional>

#include "GuiTestSupport.h"
#include "app/gui/cmcDemoRadio.h"
#include "app/gui/cuiRadioCommands.h"
#include "link/cmcPortMap.h"
#include "model/indModelRules.h"
#include "sheet/qt/cmcQtText.h"
#include "tests/core/FakeDocHost.h"

namespace {

constexpr int32_t kPort = 150;

TEST(DemoRadioTest, ReadsFromTheSimulatorOnTheMappedPortUntilStopped) {
    guitest::AppObjects app;
    test::FakeDocHost host;
    QWidget owner;
    cmcDemoRadio demo;
    // Arguments are the simulator program, the port to map, a file beside the programs and extra
    // simulator options; --no-pace keeps the read quick.
    ASSERT_TRUE(demo.Start(QStringLiteral(MX_BIN_DIR "/r77c-sim"), kPort,
                           QStringLiteral(MX_BIN_DIR "/MXR77C.rcs"),
                           {QStringLiteral("--no-pace")}));
    EXPECT_TRUE(demo.Running());
    EXPECT_EQ(demo.Port(), kPort);
    // While the demo runs, the process-wide map sends the port to the simulator's device path.
    EXPECT_EQ(cmcPortMap::Process().DevicePath(kPort), cmcQtText::ToPath(demo.DevicePath()));

    // Radio commands open the port named in the settings, so this routes the read to the demo.
    app.settings.comPort = kPort;
    std::optional<int32_t> result;
    {
        // Scoped so the commands are destroyed before the demo is stopped.
        cuiRadioCommands commands(owner, host, app.settings);
        cmcEeprom current;
        current.SetSize(indModelRules::kImageSize);
        // The read reports its result code through the callback; qWaitFor keeps the event loop
        // running for up to 20 s until it has.
        ASSERT_TRUE(commands.Read(current, [&result](int32_t code) { result = code; }));
        ASSERT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, 20000));
        EXPECT_EQ(*result, 0);
        EXPECT_TRUE(indModelRules::CheckLoadedImage(current));
    }

    // Taken before Stop, which must remove the file.
    const QString memory = demo.MemoryFile();
    demo.Stop();
    EXPECT_FALSE(demo.Running());
    // After Stop the port maps to its default path again.
    EXPECT_EQ(cmcPortMap::Process().DevicePath(kPort), cmcPortMap::DefaultPath(kPort));
    EXPECT_FALSE(QFileInfo::exists(memory));
}

TEST(DemoRadioTest, MissingSimulatorLeavesThePortsAlone) {
    cmcDemoRadio demo;
    // A program that cannot start makes Start return false, keeps the port at 0 and leaves the map
    // untouched.
    EXPECT_FALSE(demo.Start(QStringLiteral(MX_BIN_DIR "/no-such-simulator"), kPort));
    EXPECT_FALSE(demo.Running());
    EXPECT_EQ(demo.Port(), 0);
    EXPECT_EQ(cmcPortMap::Process().DevicePath(kPort), cmcPortMap::DefaultPath(kPort));
}

}  // namespace
