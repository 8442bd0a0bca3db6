#include "link/cmcPortWatch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "runtime/cmcMemoryKeyStore.h"
#include "runtime/cmcPollTimerHost.h"

namespace fs = std::filesystem;

namespace {

// A generous bound for an event the kernel queues at once; the host wakes
// on the event itself, the timer only ends a wait that went wrong.
constexpr uint32_t kDeadlineMs = 5000;

struct Report {
    std::vector<int> appeared;
    std::vector<int> gone;
};

// A real pseudo-terminal, and a settings entry that points a port number at
// a link in a temporary folder, as tests and the simulator do.
class PortWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mx_watch_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        pty = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(pty, 0);
        ASSERT_EQ(::grantpt(pty), 0);
        ASSERT_EQ(::unlockpt(pty), 0);
        ptyPath = ::ptsname(pty);
    }
    void TearDown() override {
        ::close(pty);
        fs::remove_all(folder);
    }

    void Follow(cmcPortWatch& watch) {
        watch.OnChange([this](const std::vector<int>& appeared, const std::vector<int>& gone) {
            reports.push_back(Report{appeared, gone});
        });
    }
    // The kernel queued the event already: one turn of the host handles it
    // (the timer only bounds a turn that finds nothing).
    void HandleQueued() {
        const int deadline = host.StartTimer(kDeadlineMs, [] {});
        host.RunOnce();
        host.StopTimer(deadline);
    }
    // Runs the host until the watch reports once more or the deadline passes.
    std::optional<Report> NextReport() {
        const size_t before = reports.size();
        bool late = false;
        const int deadline = host.StartTimer(kDeadlineMs, [&late] { late = true; });
        host.RunUntil([&] { return reports.size() > before || late; });
        host.StopTimer(deadline);
        if (reports.size() == before)
            return std::nullopt;
        return reports.back();
    }

    cmcPollTimerHost host;
    cmcTimerHost::Scope scope{host};
    cmcMemoryKeyStore store;
    cmcPortMap map{&store, "App"};
    fs::path folder;
    int pty = -1;
    std::string ptyPath;
    std::vector<Report> reports;
    const std::string noSysfs = "/nonexistent-sysfs";
};

TEST_F(PortWatchTest, ReportsALinkMadeAndRemoved) {
    const fs::path link = folder / "radio";
    store.WriteString("App\\Ports", "COM200", link.string());
    cmcPortWatch watch({}, map, noSysfs);
    Follow(watch);
    ASSERT_TRUE(watch.IsWatching());
    // At rest it only waits on its descriptor: no timer wakes it.
    EXPECT_EQ(host.Armed(), 1u);
    EXPECT_TRUE(watch.Present().empty());

    fs::create_symlink(ptyPath, link);
    std::optional<Report> report = NextReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->appeared, std::vector<int>{200});
    EXPECT_TRUE(report->gone.empty());
    EXPECT_EQ(watch.Present(), std::vector<int>{200});

    fs::remove(link);
    report = NextReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->appeared.empty());
    EXPECT_EQ(report->gone, std::vector<int>{200});
}

// Udev makes /dev/serial/by-id only with the first adapter: the folder that
// does not exist yet is followed from the nearest one that does.
TEST_F(PortWatchTest, SeesAFolderMadeAfterItStarted) {
    const fs::path byId = folder / "serial/by-id";
    const fs::path link = byId / "usb-Maker_Cable_1-if00-port0";
    store.WriteString("App\\Ports", "COM120", link.string());
    cmcPortWatch watch({byId.string()}, map, noSysfs);
    Follow(watch);
    ASSERT_TRUE(watch.IsWatching());

    fs::create_directories(byId);
    fs::create_symlink(ptyPath, link);
    std::optional<Report> report;
    // Making the folders is a change too, but not of a port; the link is.
    for (int step = 0; step < 3 && !(report && !report->appeared.empty()); ++step)
        report = NextReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->appeared, std::vector<int>{120});
}

// Files that are no port come and go without a word.
TEST_F(PortWatchTest, OtherFilesReportNothing) {
    store.WriteString("App\\Ports", "COM200", (folder / "radio").string());
    cmcPortWatch watch({}, map, noSysfs);
    Follow(watch);
    fs::create_symlink(ptyPath, folder / "other");
    HandleQueued();
    fs::remove(folder / "other");
    HandleQueued();
    EXPECT_TRUE(reports.empty());
    fs::create_symlink(ptyPath, folder / "radio");
    std::optional<Report> report = NextReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->appeared, std::vector<int>{200});
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PortWatchTest, WithoutAHostThatWatchesItOnlyLooks) {
    store.WriteString("App\\Ports", "COM200", (folder / "radio").string());
    fs::create_symlink(ptyPath, folder / "radio");
    cmcTimerHost::SetCurrent(nullptr);
    cmcPortWatch watch({}, map, noSysfs);
    cmcTimerHost::SetCurrent(&host);
    EXPECT_FALSE(watch.IsWatching());
    EXPECT_EQ(watch.Present(), std::vector<int>{200});
}

}  // namespace
