// The simulator on a pseudo-terminal, spoken to through cmcComm.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "SimProcess.h"
#include "runtime/cmcVirtualTimerHost.h"
#include "link/cmcComm.h"
#include "link/cmcPortMap.h"

namespace {

// Every test in this file sends this same request; each expects a 52-byte answer to it, or nothing
// from a silent simulator.
const std::vector<uint8_t> kIdentify = {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0, 0, 0, 0, 0xFD};

// Collects what the port receives until a frame end arrives or time runs out.
std::vector<uint8_t> ReceiveFrame(cmcComm& comm, int timeoutMs) {
    // Bytes pile up across reads, so a frame split over several reads is joined before the end
    // check.
    std::vector<uint8_t> got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        uint8_t buffer[256];
        const size_t n = comm.Read(buffer, sizeof buffer);
        got.insert(got.end(), buffer, buffer + n);
        // Only the last byte is tested, so the loop ends when a read leaves 0xFD at the end. If
        // more bytes follow a 0xFD within the same read, the loop keeps waiting until the
        // deadline.
        if (!got.empty() && got.back() == 0xFD) break;
        // When a read returns nothing, n is zero and the insert adds nothing; the short sleep
        // keeps the loop from spinning while the line is quiet.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

// Opens the path at 9600 baud, no parity, 8 data bits and 1 stop bit, sends the request and
// returns the reply. An empty vector means either the open failed or nothing arrived in time.
std::vector<uint8_t> Identify(const std::string& path, int timeoutMs) {
    // Each call builds its own timer host, port map and link, and they end when it returns, so
    // every call is a separate session on the port.
    cmcVirtualTimerHost host;
    cmcPortMap map;
    cmcComm comm(host, map);
    if (!comm.OpenPath(path, "9600,N,8,1")) return {};
    comm.Write(kIdentify.data(), kIdentify.size());
    return ReceiveFrame(comm, timeoutMs);
}

TEST(SimIdentify, AnswersOnThePtyAcrossSessions) {
    // --no-pace lets the answer come without the line-rate delay that the pacing test measures.
    test::SimProcess sim({"--no-pace", "--revision", "2.3"});
    ASSERT_FALSE(sim.Path().empty());
    // Two sessions in a row show the pseudo-terminal still answers after the first link has gone.
    for (int session = 0; session < 2; ++session) {
        const std::vector<uint8_t> answer = Identify(sim.Path(), 2000);
        // 5 + 4 + 42 + 1 is 52 bytes, and the 42 is also the value required of byte 9.
        ASSERT_EQ(answer.size(), 5u + 4u + 42u + 1u) << "session " << session;
        EXPECT_EQ(std::vector<uint8_t>(answer.begin(), answer.begin() + 9),
                  (std::vector<uint8_t>{0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x40, 0x01, 0x00, 0x21}));
        EXPECT_EQ(answer[9], 42);
        EXPECT_EQ(answer[10], 0x02);
        EXPECT_EQ(answer[11], 0x30);
    }
    // Stop sends SIGTERM and reaps the process; a zero exit code shows the simulator ends normally
    // on that signal rather than being killed by it.
    const int status = sim.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A fixed name for the pseudo-terminal, so a script or a README can name it
// before the simulator has said where it is.
TEST(SimIdentify, AnswersThroughItsLinkWhichGoesAtExit) {
    // The process id in the name keeps concurrent test runs apart.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("sim-link-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string link = (dir / "radio-port").string();
    {
        std::ofstream(dir / "radio-port") << "not a link";
        test::SimProcess refused({"--no-pace", "--link", link});
        EXPECT_TRUE(refused.Path().empty()) << "a file that is not a link is left alone";
        // The status shifted right by 8 is the exit code, which must be 1 for the refusal.
        EXPECT_EQ(refused.Stop() >> 8, 1);
        std::filesystem::remove(dir / "radio-port");
    }
    // A dangling link: its target does not exist, and the simulator must replace it.
    std::filesystem::create_symlink("/nonexistent/stale", link);
    test::SimProcess sim({"--no-pace", "--link", link});
    ASSERT_FALSE(sim.Path().empty());
    EXPECT_EQ(std::filesystem::read_symlink(link), sim.Path()) << "a stale link is replaced";
    EXPECT_EQ(Identify(link, 2000).size(), 5u + 4u + 42u + 1u);
    sim.Stop();
    // symlink_status looks at the link itself, so even a dangling link left behind would count as
    // existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    std::filesystem::remove_all(dir);
}

TEST(SimIdentify, PacesAtTheLineRate) {
    test::SimProcess sim({"--baud", "1200"});
    ASSERT_FALSE(sim.Path().empty());
    const auto start = std::chrono::steady_clock::now();
    // The 3000 ms limit sits well above the paced transfer time, so the limit itself cannot cut
    // the answer short.
    const std::vector<uint8_t> answer = Identify(sim.Path(), 3000);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    ASSERT_EQ(answer.size(), 52u);
    // 52 bytes at 120 bytes a second take over 400 ms.
    EXPECT_GE(ms, 350);
}

TEST(SimIdentify, SilentRadioSaysNothing) {
    test::SimProcess sim({"--no-pace", "--silent"});
    ASSERT_FALSE(sim.Path().empty());
    // With --silent nothing should arrive, so a passing run waits out the whole 300 ms.
    EXPECT_TRUE(Identify(sim.Path(), 300).empty());
}

}  // namespace
