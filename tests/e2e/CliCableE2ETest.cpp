// The tool on a real cable's troubles, made real: a device the user may not
// open, one another process holds, and a simulated radio whose cable is
// pulled in the middle of a clone.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SimProcess.h"
#include "tests/core/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kCli = MX_BIN_DIR "/mxr77c-cli";
constexpr uid_t kNobody = 65534;

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    const auto until = Clock::now() + bound;
    while (!condition()) {
        if (Clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A finished run of the tool.
struct ToolRun {
    int status = -1;  // exit status, -1 when it did not exit
    Clock::time_point ended;
    double cpuSeconds = 0;
};

class CliCableE2ETest : public ::testing::Test {
protected:
    CliCableE2ETest() {
        dir = fs::temp_directory_path() / ("cable-e2e-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);
        fs::copy_file(MX_BIN_DIR "/MXR77C.rcs", dir / "radio.rcf", fs::copy_options::overwrite_existing);
    }
    ~CliCableE2ETest() override { fs::remove_all(dir); }

    // Starts the tool with its standard error in a file; asUser drops to
    // that user first, as setpriv does.
    pid_t Start(const std::vector<std::string>& args, bool unprivileged = false,
                const std::string& out = "/dev/null") {
        const std::string err = (dir / "err").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ::dup2(fd, STDERR_FILENO);
            const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ::dup2(output, STDOUT_FILENO);
            std::vector<std::string> line;
            if (unprivileged) {
                line = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
            }
            line.push_back(kCli);
            line.insert(line.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : line) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

    static ToolRun Finish(pid_t pid) {
        ToolRun run;
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        }
        run.ended = Clock::now();
        run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        return run;
    }

    std::string Err() const { return test::ReadFile(dir / "err"); }

    fs::path dir;
};

// Root opens any device: the user who cannot is someone else.
bool CanBecomeNobody() { return ::geteuid() == 0 && fs::exists("/usr/bin/setpriv"); }

class Pty {
public:
    Pty() { ::openpty(&master, &slave, name, nullptr, nullptr); }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    std::string Path() const { return name; }
    int master = -1;
    int slave = -1;
    char name[256] = {};
};

TEST_F(CliCableE2ETest, APortTheUserMayNotOpenSaysWhoMayAndHow) {
    if (!CanBecomeNobody()) {
        GTEST_SKIP() << "needs root to run the tool as another user";
    }
    Pty pty;
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    // A terminal of its owner's alone, then a port of the group as serial
    // ports are.
    ASSERT_EQ(::chmod(pty.Path().c_str(), 0600), 0);
    EXPECT_EQ(Finish(Start({"info", "--device", pty.Path()}, true)).status, 2);
    std::string err = Err();
    EXPECT_NE(err.find(pty.Path() + " にアクセスできません。"), std::string::npos) << err;
    EXPECT_EQ(err.find("COM 1"), std::string::npos) << err;
    EXPECT_NE(err.find("開けるのは持ち主（root）だけです"), std::string::npos) << err;

    ASSERT_EQ(::chown(pty.Path().c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(pty.Path().c_str(), 0660), 0);
    EXPECT_EQ(Finish(Start({"info", "--device", pty.Path()}, true)).status, 2);
    err = Err();
    EXPECT_NE(err.find("グループ「dialout」"), std::string::npos) << err;
    EXPECT_NE(err.find("sudo usermod -aG dialout nobody"), std::string::npos) << err;
    EXPECT_NE(err.find("ログアウトしてもう一度ログイン"), std::string::npos) << err;
}

TEST_F(CliCableE2ETest, APortAnotherProcessHoldsNamesIt) {
    if (!CanBecomeNobody()) {
        GTEST_SKIP() << "needs root to run the tool as another user";
    }
    Pty pty;
    ASSERT_EQ(::chown(pty.Path().c_str(), kNobody, kNobody), 0);
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // Another user's program holding the port exclusively, as a terminal
        // program or a second copy of this one does.
        ::prctl(PR_SET_NAME, "port-holder");
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                             ::setresuid(kNobody, kNobody, kNobody) == 0;
        ::prctl(PR_SET_DUMPABLE, 1);
        const int fd = dropped ? ::open(pty.name, O_RDWR | O_NOCTTY) : -1;
        const char held = fd >= 0 && ::ioctl(fd, TIOCEXCL) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        char done = 0;
        (void)!::read(release[0], &done, 1);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    const ToolRun run = Finish(Start({"info", "--device", pty.Path()}, true));
    (void)!::write(release[1], "x", 1);
    ::waitpid(holder, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    EXPECT_EQ(run.status, 2);
    const std::string err = Err();
    EXPECT_NE(err.find("ほかのプログラムが使用中です: port-holder (PID " + std::to_string(holder) + ")"),
              std::string::npos)
        << err;
}

// doctor: every check passes against a healthy simulated radio; otherwise the
// exit status is the first failing check, which says so on its line.
TEST_F(CliCableE2ETest, DoctorPassesOrNamesTheFirstFailingCheck) {
    test::SimProcess sim({"--no-pace", "--memory", (dir / "radio.rcf").string()});
    ASSERT_FALSE(sim.Path().empty());
    const std::string out = (dir / "out").string();
    const auto doctor = [&](const std::string& device, bool unprivileged = false) {
        const pid_t pid = Start({"doctor", "--device", device, "--lang", "en"}, unprivileged, out);
        return Finish(pid).status;
    };
    EXPECT_EQ(doctor(sim.Path()), 0);
    const std::string passed = test::ReadFile(out);
    for (const char* line : {"1. The port exists: pass", "2. Permission to open the port: pass",
                             "3. No other program holds the port: pass", "4. No service takes the port: pass",
                             "5. The adapter and its driver: pass (pseudo-terminal)",
                             "6. Latency: pass (no latency timer)", "7. The radio answers: pass (KT-R77C 1.0)"}) {
        EXPECT_NE(passed.find(line), std::string::npos) << line << "\n" << passed;
    }
    EXPECT_EQ(doctor((dir / "no-such-cable").string()), 1);
    const std::string missing = test::ReadFile(out);
    EXPECT_NE(missing.find("1. The port exists: fail"), std::string::npos) << missing;
    EXPECT_NE(missing.find("no-such-cable does not exist"), std::string::npos) << missing;
    EXPECT_NE(missing.find("7. The radio answers: not run"), std::string::npos) << missing;

    test::SimProcess silent({"--no-pace", "--silent", "--memory", (dir / "radio.rcf").string()});
    EXPECT_EQ(doctor(silent.Path()), 7);
    EXPECT_NE(test::ReadFile(out).find("The radio does not answer."), std::string::npos)
        << test::ReadFile(out);
    if (CanBecomeNobody()) {
        EXPECT_EQ(doctor(sim.Path(), true), 2);
    }
}

// The CPU seconds a running process has used so far, from the kernel's
// count in clock ticks.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name's closing parenthesis; utime and
    // stime are the 12th and 13th of them.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A clone at the line's own pace, with the simulator killed once a good part
// of the data has passed: the tool ends at once, with the silent radio's code
// and the cable's paragraph, without spinning on the hung-up port.
TEST_F(CliCableE2ETest, APulledCableEndsTheCloneAtOnce) {
    const std::string image = (dir / "radio.rcf").string();
    // What grows as the data goes: the radio's sending for a read, the tool's
    // for a write (the simulator also reads its memory file, the tool writes
    // nothing else until it ends).
    const struct {
        std::vector<std::string> args;
        bool countTheTool;
        const char* counter;
    } cases[] = {
        {{"read", "-o", (dir / "read.rcf").string()}, false, "wchar"},
        {{"write", image}, true, "wchar"},
    };
    for (const auto& c : cases) {
        test::SimProcess sim({"--memory", image});
        ASSERT_FALSE(sim.Path().empty());
        const long long simBefore = test::SimProcess::IoCount(sim.Pid(), c.counter);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--device", sim.Path()});
        const pid_t tool = Start(args);
        const pid_t counted = c.countTheTool ? tool : sim.Pid();
        const long long before = c.countTheTool ? 0 : simBefore;
        // The operation is under way once the first bytes pass; the tool's
        // start (heavier in a sanitizer build) is not part of it.
        ASSERT_TRUE(WaitFor([&] { return test::SimProcess::IoCount(counted, c.counter) > before; }));
        const double cpuBefore = CpuSeconds(tool);
        ASSERT_TRUE(WaitFor([&] { return test::SimProcess::IoCount(counted, c.counter) > before + 1000; })) << c.args[0];
        ::kill(sim.Pid(), SIGKILL);
        const Clock::time_point pulled = Clock::now();
        const ToolRun run = Finish(tool);
        sim.Stop();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(run.ended - pulled).count();
        EXPECT_EQ(run.status, 4) << c.args[0];
        EXPECT_LT(ms, 500) << c.args[0];
        EXPECT_LT(run.cpuSeconds - cpuBefore, 0.1) << c.args[0];
        const std::string err = Err();
        EXPECT_NE(err.find("ケーブルが外れました（" + sim.Path() + "）"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(dir / "read.rcf"));
        std::printf("%s: ended %lld ms after the cable went, %.3f s of CPU during the operation\n",
                    c.args[0].c_str(), static_cast<long long>(ms), run.cpuSeconds - cpuBefore);
    }
}

}  // namespace
