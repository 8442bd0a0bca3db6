/*
 * Tests a serial-port wrapper that parses a settings string into a line description, opens a
 * device by path or by port number through a port map, and sends queued output in chunks driven by
 * timers on a virtual host. Settings parsing is checked against a parameter table. The fixture
 * tests run against a pseudo-terminal pair: the wrapper opens the slave path, and the test writes
 * to, drains and closes the far end. Virtual time moves only when a test calls Advance, so pump
 * retries happen exactly where a test places them. Failed opens are checked through LastOpenError
 * and the Fault record.
 */
#include "link/cmcComm.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "PtyPair.h"
#include "Unprivileged.h"
#include "link/cmcPortMap.h"
#include "runtime/cmcMemoryKeyStore.h"
#include "runtime/cmcVirtualTimerHost.h"

namespace {

// One row of the parse table: the settings text and the baud, parity code, data bits and stop-bits
// code the parser must return for it.
struct SettingsCase {
    const char* text;
    int32_t baud;
    // Parity as a number; in the table below N and S give 0, O or Odd give 1, E gives 2 and M
    // gives 3, in either case.
    uint8_t parity;
    uint8_t dataBits;
    // Stop bits as a code: "1" gives 0, "1.5" gives 1 and "2" gives 2, while "3" and "1.50" both
    // fall back to 0.
    uint8_t stopBits;
};

class CommSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(CommSettings, ParsesEachField) {
    const SettingsCase& c = GetParam();
    const cmcCommLine line = cmcComm::ParseSettings(c.text);
    EXPECT_EQ(line.baud, c.baud);
    EXPECT_EQ(line.parity, c.parity);
    EXPECT_EQ(line.dataBits, c.dataBits);
    EXPECT_EQ(line.stopBits, c.stopBits);
}

// Beyond the plain rows, the table pins the fallbacks: 9 data bits come back as 8 and 3 as 4, a
// baud alone keeps N,8,1, and an empty string yields 9600,N,8,1.
INSTANTIATE_TEST_SUITE_P(
    Table, CommSettings,
    ::testing::Values(SettingsCase{"9600,n,8,1", 9600, 0, 8, 0},
                      SettingsCase{"38400,N,8,1", 38400, 0, 8, 0},
                      SettingsCase{"4800,E,7,2", 4800, 2, 7, 2},
                      SettingsCase{"1200,e,8,1.5", 1200, 2, 8, 1},
                      SettingsCase{"1200,o,8,1", 1200, 1, 8, 0},
                      SettingsCase{"1200,Odd,8,1", 1200, 1, 8, 0},
                      SettingsCase{"1200,M,8,1", 1200, 3, 8, 0},
                      SettingsCase{"1200,m,8,1", 1200, 3, 8, 0},
                      SettingsCase{"1200,S,8,1", 1200, 0, 8, 0},
                      SettingsCase{"9600,N,9,1", 9600, 0, 8, 0},
                      SettingsCase{"9600,N,3,1", 9600, 0, 4, 0},
                      SettingsCase{"9600,N,8,3", 9600, 0, 8, 0},
                      SettingsCase{"9600,N,8,1.50", 9600, 0, 8, 0},
                      SettingsCase{"19200", 19200, 0, 8, 0},
                      SettingsCase{"", 9600, 0, 8, 0},
                      // "\x95," is one double-byte character, so its "," does
                      // not end the parity field.
                      SettingsCase{"2400,\x95,E,7,2", 2400, 0, 7, 2}));

// Each test gets a fresh pty pair, virtual timer host, empty port map and wrapper; SetUp stops the
// test if the pair could not be made.
class CommOnPty : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }

    test::PtyPair pty;
    cmcVirtualTimerHost host;
    cmcPortMap map;
    // Declared after host and map, so both exist before the wrapper is built over them.
    cmcComm comm{host, map};
};

TEST_F(CommOnPty, OpensClosesAndReopens) {
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    EXPECT_TRUE(comm.IsOpen());
    EXPECT_EQ(comm.LastOpenError(), 0);
    comm.Close();
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
}

// A second open, by path or by number, must fail while the first stays open with its 9600 baud
// line unchanged.
TEST_F(CommOnPty, SecondOpenFailsWithoutTouchingThePort) {
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    EXPECT_FALSE(comm.OpenPath(pty.SlavePath(), "38400,N,8,1"));
    EXPECT_FALSE(comm.Open(1, "38400,N,8,1"));
    EXPECT_TRUE(comm.IsOpen());
    EXPECT_EQ(comm.Line().baud, 9600);
}

TEST_F(CommOnPty, HoldsTheDeviceExclusivelyWhileOpen) {
    auto exclusive = [&] {
        int flag = -1;
        // TIOCGEXCL writes the exclusive flag into flag; starting at -1 makes a failed read stand
        // out from a real 0 or 1.
        EXPECT_EQ(::ioctl(pty.Slave(), TIOCGEXCL, &flag), 0);
        return flag;
    };
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    EXPECT_EQ(exclusive(), 1);
    // Root can open a device held with TIOCEXCL, so only a non-root run can check that a second
    // wrapper gets EBUSY.
    if (::geteuid() != 0) {
        cmcComm other{host, map};
        EXPECT_FALSE(other.OpenPath(pty.SlavePath(), "9600,N,8,1"));
        EXPECT_EQ(other.LastOpenError(), EBUSY);
    }
    comm.Close();
    // Close must release the exclusive hold, so the flag reads 0 again.
    EXPECT_EQ(exclusive(), 0);
}

TEST_F(CommOnPty, SeesTheFarEndHangUp) {
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    EXPECT_FALSE(comm.HasHungUp());
    EXPECT_EQ(comm.Fault().cause, cmcPortFault::Cause::kNone);
    // Closing the far end hangs up the line the wrapper holds; the wrapper then reports kHungUp
    // along with the slave path.
    pty.CloseFarEnd();
    EXPECT_TRUE(comm.HasHungUp());
    EXPECT_EQ(comm.Fault().cause, cmcPortFault::Cause::kHungUp);
    EXPECT_EQ(comm.Fault().path, pty.SlavePath());
    // The cause outlives the close, for the report that follows it.
    comm.Close();
    EXPECT_EQ(comm.Fault().cause, cmcPortFault::Cause::kHungUp);
}

TEST_F(CommOnPty, SetsTheLineRaw) {
    // A pseudo-terminal keeps 8 bits without parity whatever it is asked;
    // speed, stop bits and the raw mode show.
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "4800,N,8,2"));
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.Slave(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B4800));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | ICRNL), 0u);
}

// 12345 is not a standard rate, so the open fails with EINVAL and the port stays closed.
TEST_F(CommOnPty, RefusesABaudRateTheDriverCannotSet) {
    EXPECT_FALSE(comm.OpenPath(pty.SlavePath(), "12345,N,8,1"));
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(comm.LastOpenError(), EINVAL);
}

TEST_F(CommOnPty, ReadsOnlyWhatHasArrived) {
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    uint8_t buffer[16] = {};
    // An empty line reads 0 at once rather than waiting for data.
    EXPECT_EQ(comm.Read(buffer, sizeof buffer), 0u);

    pty.Send({0xFE, 0xFE, 0xEF, 0xEE, 0xFD});
    // WaitFor polls until all five bytes are queued. Reads of 3 and then the remaining 2 show that
    // Read returns at most what has arrived, in arrival order: buffer[2] holds the third byte
    // (0xEF) and buffer[4] the fifth (0xFD).
    ASSERT_TRUE(test::WaitFor([&] { return comm.InputCount() == 5; }));
    EXPECT_EQ(comm.Read(buffer, 3), 3u);
    EXPECT_EQ(comm.InputCount(), 2u);
    EXPECT_EQ(comm.Read(buffer + 3, sizeof buffer), 2u);
    EXPECT_EQ(buffer[2], 0xEF);
    EXPECT_EQ(buffer[4], 0xFD);
    EXPECT_EQ(comm.Read(buffer, sizeof buffer), 0u);
}

TEST_F(CommOnPty, OpenDiscardsWhatArrivedBefore) {
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    comm.Close();
    // Bytes sent while the port is closed pile up in the slave's input queue, as FIONREAD shows;
    // the reopen must flush them, so InputCount starts at 0.
    pty.Send({1, 2, 3});
    ASSERT_TRUE(test::WaitFor([&] {
        int n = 0;
        return ::ioctl(pty.Slave(), FIONREAD, &n) == 0 && n == 3;
    }));
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    EXPECT_EQ(comm.InputCount(), 0u);
}

TEST_F(CommOnPty, PumpsOutputInChunksOfAtMost1024) {
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    std::vector<uint8_t> data(2500);
    // The pattern i*7 mod 256 makes lost or reordered bytes show in the final compare.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);

    // Write sends one chunk at once. With the 1024 of the test's name, 2500 bytes go out as 1024,
    // then 1024 after one kPumpRetryMs, then the last 452 after another.
    comm.Write(data.data(), data.size());
    EXPECT_GE(comm.OutputPending(), data.size() - cmcComm::kOutputChunk);
    std::vector<uint8_t> got = pty.Drain();
    EXPECT_EQ(got.size(), cmcComm::kOutputChunk);

    host.Advance(cmcComm::kPumpRetryMs);
    std::vector<uint8_t> more = pty.Drain();
    EXPECT_EQ(more.size(), cmcComm::kOutputChunk);
    got.insert(got.end(), more.begin(), more.end());
    EXPECT_GT(comm.OutputPending(), 0u);

    host.Advance(cmcComm::kPumpRetryMs);
    more = pty.Drain();
    got.insert(got.end(), more.begin(), more.end());
    EXPECT_EQ(got, data);
    EXPECT_EQ(comm.OutputPending(), 0u);
    EXPECT_FALSE(comm.HasWriteError());
    // No timer is left running, so the pump stops rescheduling itself once the queue is empty.
    EXPECT_EQ(host.RunningTimers(), 0u);
}

TEST_F(CommOnPty, CloseDropsUnsentOutputAndStopsThePump) {
    ASSERT_TRUE(comm.OpenPath(pty.SlavePath(), "9600,N,8,1"));
    std::vector<uint8_t> data(3000, 0x55);
    comm.Write(data.data(), data.size());
    // Close must empty the queue and cancel the pump timer: after draining what already went out,
    // 100 ms of virtual time sends nothing more.
    comm.Close();
    EXPECT_EQ(comm.OutputPending(), 0u);
    EXPECT_EQ(host.RunningTimers(), 0u);
    pty.Drain();
    host.Advance(100);
    EXPECT_TRUE(pty.Drain().empty());
}

TEST_F(CommOnPty, ClosedPortReadsAndWritesNothing) {
    // No open happens here, so every call works on a closed port.
    uint8_t byte = 0x42;
    comm.Write(&byte, 1);
    EXPECT_EQ(comm.OutputPending(), 0u);
    EXPECT_EQ(comm.Read(&byte, 1), 0u);
    EXPECT_EQ(comm.InputCount(), 0u);
}

TEST_F(CommOnPty, OpensByNumberThroughTheSettingsEntry) {
    cmcMemoryKeyStore store;
    // An in-memory entry COM200 under Root\Ports maps port number 200 to the pty's slave path, so
    // Open(200) reaches the same device.
    store.WriteString("Root\\Ports", "COM200", pty.SlavePath());
    cmcPortMap mapped(&store, "Root");
    cmcComm byNumber(host, mapped);
    ASSERT_TRUE(byNumber.Open(200, "9600,N,8,1"));
    EXPECT_EQ(byNumber.PortNumber(), 200);

    int ports[256] = {};
    // Starting at -1 makes a count that ScanPorts never filled stand out.
    int count = -1;
    byNumber.Close();
    ASSERT_TRUE(byNumber.ScanPorts(ports, count));
    ASSERT_GE(count, 1);
    // With the list sorted, 200 being last makes it the highest number found.
    EXPECT_EQ(ports[count - 1], 200);
    EXPECT_TRUE(std::is_sorted(ports, ports + count));
}

TEST(CommOpen, KeepsTheReasonOfAFailedOpen) {
    cmcVirtualTimerHost host;
    cmcPortMap map;
    cmcComm comm(host, map);
    EXPECT_FALSE(comm.OpenPath("/nonexistent/ttyX9", "9600,N,8,1"));
    EXPECT_EQ(comm.LastOpenError(), ENOENT);
    EXPECT_EQ(comm.Fault().cause, cmcPortFault::Cause::kMissing);
    EXPECT_TRUE(comm.Fault().givenAsPath);
    // A failed open by number rewrites the Fault record, so givenAsPath turns false.
    EXPECT_FALSE(comm.Open(0, "9600,N,8,1"));
    EXPECT_FALSE(comm.Fault().givenAsPath);
    EXPECT_FALSE(comm.IsOpen());

    // The pid in the name keeps concurrent runs apart. With every permission removed, opening the
    // file must give EACCES, checked under AsUnprivileged because root would pass the permission
    // check.
    const auto path = std::filesystem::temp_directory_path() / ("mx_comm_denied_" + std::to_string(::getpid()));
    std::ofstream(path).put('x');
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const int error = test::AsUnprivileged([&] {
        cmcComm denied(host, map);
        return denied.OpenPath(path.string(), "9600,N,8,1") ? 0 : denied.LastOpenError();
    });
    EXPECT_EQ(error, EACCES);
    std::filesystem::remove(path);
}

}  // namespace
