// The history the tool keeps of its reads and writes, against r77c-sim.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <nlohmann/json.hpp>

#include "SimProcess.h"
#include "tests/core/TestSupport.h"

namespace {

namespace fs = std::filesystem;
// The command-line tool under test, located through MX_BIN_DIR.
const std::string kCli = MX_BIN_DIR "/mxr77c-cli";

class CliHistoryE2ETest : public ::testing::Test {
protected:
    // dir is per process; the tool's history lives under data/mxr77c/history, and radio.rcf, named
    // HIST1 by the set command, is the simulator's memory for every test.
    CliHistoryE2ETest() {
        dir = fs::temp_directory_path() / ("history-e2e-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        data = dir / "data";
        history = data / "mxr77c" / "history";
        // The radio's memory has a name, so that the entry's name is its own.
        const std::string set =
            test::Quote(kCli) + " set " + test::Quote(MX_BIN_DIR "/MXR77C.rcs") +
            " CL_DigCall_SelfName=HIST1 -o " + test::Quote(dir / "radio.rcf") + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(set.c_str()), 0);
    }
    ~CliHistoryE2ETest() override { fs::remove_all(dir); }

    // --no-pace and the memory file lead, then any fault flags such as --silent.
    std::vector<std::string> SimArgs(const fs::path& memory, std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--no-pace", "--memory", memory.string()});
        return extra;
    }

    // The tool with the history under dir/data; out and err kept.
    std::string Command(const std::string& args, const std::string& tag = "") {
        // data is read on each call, so a test that reassigns it sends later commands to the new
        // folder; tag gives concurrent commands separate out and err files.
        return "XDG_DATA_HOME=" + test::Quote(data) + " " + test::Quote(kCli) + " " + args + " >" +
               test::Quote(dir / ("out" + tag)) + " 2>" + test::Quote(dir / ("err" + tag));
    }
    // Returns the exit status, or -1 when the shell did not exit normally.
    int Cli(const std::string& args) {
        const int status = std::system(Command(args).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The history as a JSON array, newest entry first, from history --json.
    nlohmann::json Entries() {
        EXPECT_EQ(Cli("history --json"), 0) << test::ReadFile(dir / "err");
        return nlohmann::json::parse(test::ReadFile(dir / "out"));
    }

    fs::path dir;
    fs::path data;  // XDG_DATA_HOME of the tool
    // The folder the history is kept in, with index.tsv inside it.
    fs::path history;
};

TEST_F(CliHistoryE2ETest, AReadAndAWriteEachLeaveAnEntry) {
    test::SimProcess sim(SimArgs(dir / "radio.rcf"));
    ASSERT_FALSE(sim.Path().empty());
    ASSERT_EQ(Cli("read -o " + test::Quote(dir / "read.rcf") + " --device " + sim.Path()), 0);
    ASSERT_EQ(Cli("write " + test::Quote(dir / "read.rcf") + " --device " + sim.Path()), 0);
    ASSERT_EQ(Cli("verify " + test::Quote(dir / "read.rcf") + " --device " + sim.Path()), 0);
    const nlohmann::json entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    const char* const operations[] = {"verify", "write", "read"};  // newest first
    for (size_t i = 0; i < 3; ++i) {
        // Entries are numbered from 1 in the order they were made, so the newest, first in the
        // array, carries 3.
        EXPECT_EQ(entries[i]["number"], 3 - i);
        EXPECT_EQ(entries[i]["operation"], operations[i]);
        EXPECT_EQ(entries[i]["port"], sim.Path());
        EXPECT_EQ(entries[i]["name"], "HIST1");
        EXPECT_EQ(entries[i]["deviceId"], "0-0");
        EXPECT_EQ(entries[i]["model"], "KT-R77C");
        EXPECT_EQ(entries[i]["revision"], "1.0");
        // Only verify fills in the comparison result; read and write leave it empty.
        EXPECT_EQ(entries[i]["verified"], i == 0 ? "same" : "");
        EXPECT_TRUE(fs::exists(entries[i]["image"].get<std::string>()));
    }
    // The read's image is the file the read saved.
    EXPECT_EQ(test::ReadFile(entries[2]["image"].get<std::string>()),
              test::ReadFile(dir / "read.rcf"));
    // The lower-case filter "hist" still finds HIST1; the text output is tab-separated, operation
    // then device ID then name.
    EXPECT_EQ(Cli("history --name hist --operation read"), 0);
    EXPECT_NE(test::ReadFile(dir / "out").find("\tread\t0-0\tHIST1\t"), std::string::npos);
    // A name filter that matches nothing lists no entry, so HIST1 is absent.
    EXPECT_EQ(Cli("history --name other"), 0);
    EXPECT_EQ(test::ReadFile(dir / "out").find("HIST1"), std::string::npos);
}

// A silent radio makes the read end with status 4, and no history entry is made.
TEST_F(CliHistoryE2ETest, AFailedCloneLeavesNoEntry) {
    test::SimProcess sim(SimArgs(dir / "radio.rcf", {"--silent"}));
    ASSERT_EQ(Cli("read -o " + test::Quote(dir / "read.rcf") + " --device " + sim.Path()), 4);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(CliHistoryE2ETest, AnUnwritableHistoryWarnsAndTheCloneSucceeds) {
    // A regular file where the history folder belongs makes the history unwritable; the read must
    // still succeed and only warn.
    fs::create_directories(history.parent_path());
    std::ofstream(history) << "a file where the folder should be";
    test::SimProcess sim(SimArgs(dir / "radio.rcf"));
    ASSERT_EQ(Cli("read -o " + test::Quote(dir / "read.rcf") + " --device " + sim.Path()), 0);
    const std::string err = test::ReadFile(dir / "err");
    EXPECT_NE(err.find("warning: " + history.string() + ": the history was not written"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::exists(dir / "read.rcf"));
}

TEST_F(CliHistoryE2ETest, ShowGivesTheEntrysImageAndWritingItRestoresTheRadio) {
    test::SimProcess sim(SimArgs(dir / "radio.rcf"));
    ASSERT_EQ(Cli("read -o " + test::Quote(dir / "read.rcf") + " --device " + sim.Path()), 0);
    // history show writes entry 1's image to a file; there is only one entry, so asking for 2 ends
    // with 40 and creates nothing.
    ASSERT_EQ(Cli("history show 1 -o " + test::Quote(dir / "shown.rcf")), 0);
    EXPECT_EQ(test::ReadFile(dir / "shown.rcf"), test::ReadFile(dir / "read.rcf"));
    EXPECT_EQ(Cli("history show 2 -o " + test::Quote(dir / "none.rcf")), 40);
    EXPECT_FALSE(fs::exists(dir / "none.rcf"));

    // Another image goes to the radio, then the entry's image brings it back.
    ASSERT_EQ(Cli("set " + test::Quote(dir / "read.rcf") + " CL_DigCall_SelfName=OTHER -o " +
                  test::Quote(dir / "other.rcf")),
              0);
    // Another image is written over the radio, then the shown image restores it, and a fresh read
    // must match it byte for byte according to diff.
    ASSERT_EQ(Cli("write " + test::Quote(dir / "other.rcf") + " --device " + sim.Path()), 0);
    ASSERT_EQ(Cli("write " + test::Quote(dir / "shown.rcf") + " --device " + sim.Path()), 0);
    ASSERT_EQ(Cli("read -o " + test::Quote(dir / "after.rcf") + " --device " + sim.Path()), 0);
    ASSERT_EQ(Cli("diff " + test::Quote(dir / "after.rcf") + " " + test::Quote(dir / "shown.rcf")),
              0)
        << test::ReadFile(dir / "out");
    // The memory file itself, over the written range.
    EXPECT_EQ(Cli("diff " + test::Quote(dir / "radio.rcf") + " " + test::Quote(dir / "shown.rcf")),
              0)
        << test::ReadFile(dir / "out");
}

TEST_F(CliHistoryE2ETest, TwoToolsFinishingTogetherAreBothRecorded) {
    fs::copy_file(dir / "radio.rcf", dir / "radio2.rcf");
    test::SimProcess first(SimArgs(dir / "radio.rcf"));
    test::SimProcess second(SimArgs(dir / "radio2.rcf"));
    // Both reads run in the background and the shell waits for them; wait's status does not
    // reflect the reads, so the entry count below is the real check.
    const std::string both =
        Command("read -o " + test::Quote(dir / "a.rcf") + " --device " + first.Path(), "a") +
        " & " +
        Command("read -o " + test::Quote(dir / "b.rcf") + " --device " + second.Path(), "b") +
        " & wait";
    ASSERT_EQ(std::system(both.c_str()), 0);
    const nlohmann::json entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // One entry per simulator's port shows neither concurrent finish was lost.
    std::set<std::string> ports{entries[0]["port"], entries[1]["port"]};
    EXPECT_EQ(ports, (std::set<std::string>{first.Path(), second.Path()}));
}

TEST_F(CliHistoryE2ETest, BackupRecordsTheRadioBeforeTheWrite) {
    test::SimProcess sim(SimArgs(dir / "radio.rcf"));
    const std::string before = (dir / "before.rcf").string();
    ASSERT_EQ(Cli("read -o " + test::Quote(before) + " --device " + sim.Path()), 0);
    ASSERT_EQ(Cli("set " + test::Quote(before) + " CL_DigCall_SelfName=NEW -o " +
                  test::Quote(dir / "new.rcf")),
              0);
    // With --backup the history gains the radio's prior state before the write: read, then before
    // write, then write, so newest first puts before write at index 1.
    ASSERT_EQ(Cli("write --backup " + test::Quote(dir / "new.rcf") + " --device " + sim.Path()), 0);
    const nlohmann::json entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1]["operation"], "before write");
    EXPECT_EQ(entries[1]["name"], "HIST1");
    EXPECT_EQ(entries[0]["operation"], "write");
    EXPECT_EQ(entries[0]["name"], "NEW");
}

TEST_F(CliHistoryE2ETest, AFailedBackupWritesNothing) {
    // The backup read from a silent radio fails with status 4, the write is skipped and no entry
    // is made.
    test::SimProcess sim(SimArgs(dir / "radio.rcf", {"--silent"}));
    EXPECT_EQ(Cli("write --backup " + test::Quote(dir / "radio.rcf") + " --device " + sim.Path()),
              4);
    EXPECT_NE(test::ReadFile(dir / "err").find("nothing was written"), std::string::npos);
    EXPECT_TRUE(Entries().empty());
}

// Names as an index may hold them (code page 932, escaped for the index),
// and what the JSON must give: the name itself, and how it is written.
TEST_F(CliHistoryE2ETest, JsonGivesEveryNameWholeAndValid) {
    // index is the raw text of a name field, name the decoded value expected, and written the
    // exact JSON text expected, or null when only the value is compared.
    struct Case {
        const char* index;
        const char* name;
        const char* written;
    };
    const Case cases[] = {
        {"plain", "plain", "\"plain\""},
        {"say \"hi\"", "say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\\\slash", "back\\slash", "\"back\\\\slash\""},
        {"tab\\tline\\nret\\r", "tab\tline\nret\r", "\"tab\\tline\\nret\\r\""},
        {"\x01\x1f\b\f", "\x01\x1f\b\f", "\"\\u0001\\u001f\\b\\f\""},
        {"\xC3\xBD\xC4", "\xEF\xBE\x83\xEF\xBD\xBD\xEF\xBE\x84", nullptr},  // half-width kana
        {"\x8E\xD4 1", "\xE8\xBB\x8A 1", nullptr},                          // a kanji
        {"cut\x81", "cut\xEF\xBF\xBD", nullptr},  // a lead byte alone: replaced
    };
    // The index is written by hand: a header line, then one tab-separated row per case with the
    // name in the seventh field.
    fs::create_directories(history);
    std::ofstream index(history / "index.tsv", std::ios::binary);
    index << "mxr77c-history\t1\n";
    for (const Case& c : cases) {
        index << "2024-05-01T12:00:00Z\tread\tCOM3\t\t0\t1\t" << c.index
              << "\tKT-R77C\t1.0\t\tx.rcf\n";
    }
    index.close();
    const nlohmann::json entries = Entries();
    const std::string text = test::ReadFile(dir / "out");
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Rows are listed newest first, so the last row written comes back first.
        const Case& c = cases[std::size(cases) - 1 - i];  // newest first
        EXPECT_EQ(entries[i]["name"], c.name) << c.index;
        if (c.written != nullptr) {
            // The name's exact escaped form is followed by a comma, so it was not cut short.
            EXPECT_NE(text.find(std::string("\"name\":") + c.written + ","), std::string::npos)
                << c.written << "\n"
                << text;
        }
    }
}

// The image's path is the file's, even in a folder whose name is not ASCII.
TEST_F(CliHistoryE2ETest, AnImageInAFolderOfAnyNameIsFound) {
    // data is set before any command runs, so the whole history lives in a folder whose name is
    // not ASCII.
    data = dir / "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF";  // "data" in katakana
    test::SimProcess sim(SimArgs(dir / "radio.rcf"));
    ASSERT_EQ(Cli("read -o " + test::Quote(dir / "read.rcf") + " --device " + sim.Path()), 0);
    const nlohmann::json entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    const std::string image = entries[0]["image"];
    // rfind at position 0 returns 0 only when the image path starts with that folder.
    EXPECT_EQ(image.rfind(data.string(), 0), 0u) << image;
    EXPECT_TRUE(test::ReadFile(image) == test::ReadFile(dir / "read.rcf")) << image;
}

}  // namespace
