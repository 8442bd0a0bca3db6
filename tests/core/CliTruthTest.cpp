// mxr77c-cli tells the truth: an edit takes effect as given or is reported,
// an error names its file and the reason, and the command line answers what
// it is asked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "files/FileErr.h"
#include "files/indImageFile.h"
#include "model/cmcChType.h"
#include "model/datCh.h"
#include "model/indImageMap.h"
#include "util/Cp932.h"

namespace {

namespace map = indImageMap;
const std::string kCli = MX_BIN_DIR "/mxr77c-cli";

std::string Q(const std::string& s) {
    return "'" + s + "'";
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class CliTruthTest : public ::testing::Test {
protected:
    // Every test starts from t.rcf made by new; the table lets Opened read files back.
    CliTruthTest() {
        table.SetLines(test::FileTableLines());
        EXPECT_EQ(Cli("new " + Q(Path("t.rcf"))).status, 0);
    }

    // Output passes through files that are read back and deleted, so each Outcome holds one run;
    // the status is -1 when the tool did not exit normally.
    Outcome Cli(const std::string& args, const std::string& program = kCli) {
        const std::string command = Q(program) + " " + args + " >" + Q(Path("stdout")) + " 2>" +
                                    Q(Path("stderr")) + " </dev/null";
        const int status = std::system(command.c_str());
        Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadFile(Path("stdout")),
                test::ReadFile(Path("stderr"))};
        std::filesystem::remove(Path("stdout"));
        std::filesystem::remove(Path("stderr"));
        return run;
    }
    std::string Path(const std::string& name) const { return dir.Path(name); }
    // Reads a file as the program does into a fresh image of the map's size.
    cmcEeprom Opened(const std::string& file) {
        cmcEeprom image;
        image.SetSize(map::kImageSize);
        EXPECT_EQ(indImageFile(table, nullptr).Open(file, image), FileErr::kNone);
        return image;
    }
    // Loads entry index of the individual list from image.
    datCh Indv(cmcEeprom& image, uint32_t index) {
        datCh record(&image);
        record.Load(cmcChType::kIndvList, index);
        return record;
    }

    cmcGTex table;
    test::TempDir dir;
};

// Every edit either takes effect as given, is taken adjusted with a warning
// (refused under --strict), or is refused with nothing written.
TEST_F(CliTruthTest, EachSetEditTakesEffectOrIsReported) {
    struct Case {
        const char* edit;
        const char* options;
        int status;
        const char* said;  // on standard error; empty: nothing
    };
    // Refused edits exit 24 and name the cell and value, adjusted ones exit 0 and name the stored
    // value, and --strict turns the adjustment into exit 25.
    const Case cases[] = {
        {"CL_DigCall_TxMyName=MAYBE", "", 24, "CL_DigCall_TxMyName 'MAYBE' refused"},
        {"CL_IndvList_MakerId[3]=abc", "", 24, "CL_IndvList_MakerId[3] 'abc' refused"},
        {"CL_DigCall_SelfId=5", "", 24, "CL_DigCall_SelfId '5' refused"},
        {"CL_DigCall_TxMyName=on", "", 0, ""},
        {"CL_IndvList_MakerId[3]=5", "", 0, ""},
        {"CL_IndvList_Name[0]=BASE", "", 0, ""},
        {"CL_IndvList_MakerId[3]=300", "", 0,
         "CL_IndvList_MakerId[3] adjusted, the file gets '127'"},
        {"CL_DigCall_SelfName=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", 0,
         "CL_DigCall_SelfName adjusted, the file gets 'ABCDEFGHIJKL'"},
        {"CL_IndvList_MakerId[3]=300", "--strict", 25, "adjusted, the file gets '127' (--strict"},
    };
    const std::string before = test::ReadFile(Path("t.rcf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // Every case writes to x.rcf through -o, so t.rcf must stay unchanged after each one.
        const Outcome run = Cli("set " + Q(Path("t.rcf")) + " " + Q(c.edit) + " " + c.options + " -o " +
                            Q(Path("x.rcf")));
        EXPECT_EQ(run.status, c.status) << run.err;
        if (*c.said == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        }
        // x.rcf exists exactly when the exit code is 0, and it is removed so the next case starts
        // without it.
        EXPECT_EQ(std::filesystem::exists(Path("x.rcf")), c.status == 0) << "written only when taken";
        std::filesystem::remove(Path("x.rcf"));
        EXPECT_EQ(test::ReadFile(Path("t.rcf")), before);
    }
}

TEST_F(CliTruthTest, SetTakesWhatBatchTakes) {
    // Without -o, set overwrites t.rcf. OFF and on are both accepted for the switch and are read
    // back as bit 0x02.
    ASSERT_EQ(Cli("set " + Q(Path("t.rcf")) + " 'CL_DigCall_TxMyName=OFF'").status, 0);
    ASSERT_EQ(Opened(Path("t.rcf")).GetByte(map::kTxMyName) & 0x02, 0);
    // Three edits in one run are applied like those of a batch.
    ASSERT_EQ(Cli("set " + Q(Path("t.rcf")) +
                  " 'CL_IndvList_Name[0]=BASE' 'CL_IndvList_MakerId[3]=7' 'CL_DigCall_TxMyName=on'")
                  .status,
              0);
    cmcEeprom image = Opened(Path("t.rcf"));
    datCh base = Indv(image, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(base.name), 4), "BASE");
    EXPECT_EQ(base.valid, 1) << "a named entry is valid, as in a batch";
    EXPECT_EQ(Indv(image, 3).id, 7);
    EXPECT_NE(image.GetByte(map::kTxMyName) & 0x02, 0) << "name sending on";
}

// The program's message comes first, unchanged; then a line names the file
// and the reason.
TEST_F(CliTruthTest, ErrorsNameTheirFileAndReason) {
    // A folder, an empty file and a file that opens with non-text bytes serve as bad inputs. g.csv
    // holds the group list and is imported as the individual list.
    std::filesystem::create_directory(Path("folder"));
    test::WriteFile(Path("empty.rcf"), "");
    test::WriteFile(Path("program.rcf"), std::string("\x7F" "ELF\x02\x01\x01\x00\x01", 9));
    ASSERT_EQ(Cli("export-csv " + Q(Path("t.rcf")) + " --list group -o " + Q(Path("g.csv"))).status, 0);
    struct Case {
        std::string args;
        int status;
        std::string said;
    };
    // Each case has its exit code, and standard error must contain the path with the reason; for
    // program.rcf only the file name is matched.
    const Case cases[] = {
        {"check " + Q(Path("missing.rcf")), 1, Path("missing.rcf") + ": does not exist"},
        {"check " + Q(Path("folder")), 1, Path("folder") + ": is a folder"},
        {"check " + Q(Path("empty.rcf")), 6, Path("empty.rcf") + ": is empty"},
        {"check " + Q(Path("program.rcf")), 6, "program.rcf: is not a clone image file (not a text file)"},
        {"diff " + Q(Path("t.rcf")) + " " + Q(Path("missing.rcf")), 2,
         Path("missing.rcf") + ": does not exist"},
        {"new " + Q(Path("nowhere/n.rcf")), 1,
         Path("nowhere/n.rcf") + ": its folder " + Path("nowhere") + " does not exist"},
        {"set " + Q(Path("t.rcf")) + " CL_DigCall_TxMyName+ -o " + Q(Path("folder")), 1,
         Path("folder") + ": is a folder"},
        {"batch " + Q(Path("t.rcf")) + " --radios " + Q(Path("folder")) + " --device /dev/null", 22,
         Path("folder") + ": is a folder"},
        {"batch " + Q(Path("t.rcf")) + " --radios " + Q(Path("program.rcf")) + " --device /dev/null",
         22, "header column 1: a control character: the file is not a text file"},
        {"import-csv " + Q(Path("t.rcf")) + " --list indv " + Q(Path("g.csv")), 13,
         Path("g.csv") + ": holds the group list; import it with --list group"},
        {"export-csv " + Q(Path("t.rcf")) + " --list indv -o " + Q(Path("folder")), 1,
         Path("folder") + ": is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Cli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    // The program's own message stays first.
    const Outcome missing = Cli("check " + Q(Path("missing.rcf")));
    // rfind at 0 checks that the headline is the very first thing on standard error.
    EXPECT_EQ(missing.err.rfind("ファイル エラー：", 0), 0u) << missing.err;
}

TEST_F(CliTruthTest, TheCommandLineAnswersWhatItIsAsked) {
    struct Case {
        std::string args;
        int status;
        std::string said;
        bool onStdout;
    };
    // Misspelt subcommands get a suggestion, an option may come before the subcommand, an
    // out-of-range line number is explained, and --help text goes to standard output with exit 0.
    const Case cases[] = {
        {"chek x", 64, "'chek' is not a subcommand; did you mean 'check'?", false},
        {"--lang en bach x", 64, "'bach' is not a subcommand; did you mean 'batch'?", false},
        {"text GI_Sys_AppTitle 5", 64, "GI_Sys_AppTitle has 1 line (0 to 0); there is no line 5",
         false},
        {"read --help", 0, "default: the port selected in the application", true},
        {"search --help", 0, "select it (saved in the settings", true},
        {"--help", 0, "the tool's own words (usage, reports, the field names of\ndump", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Cli(c.args);
        EXPECT_EQ(run.status, c.status);
        // Each case says which stream must hold the text.
        EXPECT_NE((c.onStdout ? run.out : run.err).find(c.said), std::string::npos)
            << run.out << run.err;
    }
}

// The application answers --help and --version as programs here do, with no
// window and no display.
TEST_F(CliTruthTest, TheApplicationAnswersHelpAndVersionWithoutAWindow) {
    // The test is skipped when the build has no application.
    const std::string app = MX_BIN_DIR "/mxr77c";
    if (!std::filesystem::exists(app)) {
        GTEST_SKIP() << "a build without the application";
    }
    // Both display variables are unset and the xcb platform is forced, so no window can be opened;
    // --version and --help must still exit 0.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ";
    const std::string command = noDisplay + Q(app) + " --version >" + Q(Path("v")) + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::ReadFile(Path("v"));
    // Only the start of each output is checked.
    EXPECT_EQ(test::ReadFile(Path("v")).rfind("MX-R77C 1.0", 0), 0u) << test::ReadFile(Path("v"));
    status = std::system((noDisplay + Q(app) + " --help >" + Q(Path("h")) + " 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::ReadFile(Path("h"));
    EXPECT_EQ(test::ReadFile(Path("h")).rfind("Usage: mxr77c", 0), 0u) << test::ReadFile(Path("h"));
}

}  // namespace
