// mxr77c-cli's radio commands say what they did and what they leave behind:
// an output that cannot be written is found before the radio is read, and
// Ctrl+C is answered with what it interrupted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "SimProcess.h"
#include "tests/core/TestSupport.h"

namespace {

namespace fs = std::filesystem;
const std::string kCli = MX_BIN_DIR "/mxr77c-cli";

// Whether the process has the device open: the job has started on it.
bool HoldsOpen(pid_t pid, const std::string& device) {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        if (fs::read_symlink(fd.path(), error) == device) {
            return true;
        }
    }
    return false;
}

class CliTruthE2ETest : public ::testing::Test {
protected:
    CliTruthE2ETest() {
        dir = fs::temp_directory_path() / ("truth-e2e-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(MX_BIN_DIR "/MXR77C.rcs", dir / "radio.rcf",
                      fs::copy_options::overwrite_existing);
    }
    ~CliTruthE2ETest() override { fs::remove_all(dir); }

    // Runs the tool with its output in files; returns its process.
    pid_t Start(const std::vector<std::string>& args) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::freopen((dir / "err").c_str(), "w", stderr);
            std::freopen((dir / "out").c_str(), "w", stdout);
            std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(kCli.c_str(), argv.data());
            ::_exit(127);
        }
        return pid;
    }
    int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_F(CliTruthE2ETest, AReadIntoAFolderThatIsNotThereFailsBeforeTheRadio) {
    // A silent radio: touching it would cost a second and end in 4.
    test::SimProcess sim({"--silent"});
    ASSERT_FALSE(sim.Path().empty());
    const std::string out = (dir / "nowhere" / "x.rcf").string();
    EXPECT_EQ(Wait(Start({"read", "-o", out, "--device", sim.Path()})), 22);
    EXPECT_NE(test::ReadFile(dir / "err").find(out + ": its folder " + (dir / "nowhere").string() +
                                      " does not exist"),
              std::string::npos)
        << test::ReadFile(dir / "err");
}

// A radios file as printf and the editors here write it, UTF-8 without a
// mark: the radio gets those characters, not code page 932 read into others.
TEST_F(CliTruthE2ETest, AUtf8RadiosFileProgramsTheNameAsWritten) {
    fs::copy_file(dir / "radio.rcf", dir / "memory.rcf");
    test::SimProcess sim({"--no-pace", "--memory", (dir / "memory.rcf").string()});
    ASSERT_FALSE(sim.Path().empty());
    std::ofstream(dir / "radios.csv") << "CL_DigCall_SelfName\r\n無線一号\r\n";
    EXPECT_EQ(Wait(Start({"batch", (dir / "radio.rcf").string(), "--radios",
                          (dir / "radios.csv").string(), "--device", sim.Path()})),
              0)
        << test::ReadFile(dir / "err");
    sim.Stop();
    EXPECT_EQ(Wait(Start({"dump", (dir / "memory.rcf").string(), "--json"})), 0);
    EXPECT_NE(test::ReadFile(dir / "out").find("\"無線一号\""), std::string::npos) << test::ReadFile(dir / "out");
}

// Ctrl+C once the job holds the port: each command says what it leaves.
TEST_F(CliTruthE2ETest, CtrlCSaysWhatWasInterrupted) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"write", (dir / "radio.rcf").string()},
         "write interrupted; the radio may hold an incomplete image: write "},
        {{"read", "-o", (dir / "read.rcf").string()}, "read interrupted; nothing was saved"},
        {{"verify", (dir / "radio.rcf").string()}, "verify interrupted; nothing was compared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // At the line's pace, and silent: the job is still waiting when the
        // interrupt comes.
        test::SimProcess sim({"--silent"});
        ASSERT_FALSE(sim.Path().empty());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--device", sim.Path()});
        const pid_t cli = Start(args);
        for (int i = 0; i < 400 && !HoldsOpen(cli, sim.Path()); ++i) {
            ::usleep(10 * 1000);
        }
        ASSERT_TRUE(HoldsOpen(cli, sim.Path()));
        ::kill(cli, SIGINT);
        EXPECT_EQ(Wait(cli), 130);
        EXPECT_NE(test::ReadFile(dir / "err").find(c.said), std::string::npos) << test::ReadFile(dir / "err");
        EXPECT_FALSE(fs::exists(dir / "read.rcf"));
    }
}

}  // namespace
