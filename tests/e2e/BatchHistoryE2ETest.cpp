// What mxr77c-cli batch leaves in the history, against simulated radios.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "tests/core/TestSupport.h"

namespace {

namespace fs = std::filesystem;
const std::string kCli = MX_BIN_DIR "/mxr77c-cli";

// A radio on a simulator: its memory file and what that held at the start,
// also kept as a file of its own.
struct Radio {
    fs::path memory;
    std::string start;
    fs::path startCopy;
    std::string deviceId;
    std::unique_ptr<test::SimProcess> sim;
};

class BatchHistoryE2ETest : public ::testing::Test {
protected:
    BatchHistoryE2ETest() {
        std::string pattern = (fs::temp_directory_path() / "batch-history-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        EXPECT_EQ(Cli("new " + test::Quote(dir / "template.rcf")), 0);
        std::ofstream(dir / "radios.csv", std::ios::binary)
            << "\xEF\xBB\xBF"
            << "CL_DigCall_SelfName\r\nROWA\r\nROWB\r\n";
    }
    ~BatchHistoryE2ETest() override { fs::remove_all(dir); }

    // The tool with the history under dir/data.
    int Cli(const std::string& args) {
        const std::string command = "XDG_DATA_HOME=" + test::Quote(dir / "data") + " '" + kCli +
                                    "' " + args + " >" + test::Quote(dir / "out") + " 2>" +
                                    test::Quote(dir / "err") + " </dev/null";
        const int status = std::system(command.c_str());
        out = test::ReadFile(dir / "out");
        err = test::ReadFile(dir / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A radio with a name and a device ID of its own, so that its entries
    // can be told from the template's and from the other radio's.
    Radio Start(const std::string& name, int individualNo, std::vector<std::string> faults = {}) {
        Radio radio;
        radio.memory = dir / (name + ".rcf");
        radio.deviceId = "0-" + std::to_string(individualNo);
        EXPECT_EQ(Cli("set " + test::Quote(dir / "template.rcf") + " CL_DigCall_SelfName=" + name +
                      " CL_DigCall_SelfId_IndvId=" + std::to_string(individualNo) + " -o " +
                      test::Quote(radio.memory)),
                  0)
            << err;
        radio.start = test::ReadFile(radio.memory);
        radio.startCopy = dir / (name + "-start.rcf");
        fs::copy_file(radio.memory, radio.startCopy);
        faults.insert(faults.begin(), {"--no-pace", "--memory", radio.memory.string()});
        radio.sim = std::make_unique<test::SimProcess>(faults);
        EXPECT_FALSE(radio.sim->Path().empty());
        return radio;
    }

    int Batch(const std::vector<const Radio*>& radios, bool backup) {
        std::string args = "batch " + test::Quote(dir / "template.rcf") + " --radios " +
                           test::Quote(dir / "radios.csv") + " --log " +
                           test::Quote(dir / "log.csv") + " --wait 1" + (backup ? " --backup" : "");
        for (const Radio* radio : radios) {
            args += " --device " + radio->sim->Path();
        }
        return Cli(args);
    }

    // The history's entries of each port, oldest first.
    std::map<std::string, std::vector<nlohmann::json>> EntriesByPort() {
        EXPECT_EQ(Cli("history --json"), 0) << err;
        const nlohmann::json all = nlohmann::json::parse(out);
        std::map<std::string, std::vector<nlohmann::json>> byPort;
        for (auto e = all.rbegin(); e != all.rend(); ++e) {
            byPort[(*e)["port"].get<std::string>()].push_back(*e);
        }
        return byPort;
    }

    // Whether an entry's image holds the radio's name: the image is the
    // one the entry says, not just any file.
    bool ImageNames(const nlohmann::json& entry, const std::string& name) {
        const std::string image = entry["image"].get<std::string>();
        return Cli("dump " + test::Quote(image)) == 0 && out.find(name) != std::string::npos;
    }

    fs::path dir;
    std::string out;
    std::string err;
};

TEST_F(BatchHistoryE2ETest, EachRadioWrittenIsRecordedWithItsComparison) {
    const Radio one = Start("OLDA", 501);
    const Radio two = Start("OLDB", 502);
    ASSERT_EQ(Batch({&one, &two}, false), 0) << err;
    const auto byPort = EntriesByPort();
    ASSERT_EQ(byPort.size(), 2u) << out;
    std::set<std::string> names;
    for (const Radio* radio : {&one, &two}) {
        const auto found = byPort.find(radio->sim->Path());
        ASSERT_NE(found, byPort.end()) << radio->sim->Path();
        ASSERT_EQ(found->second.size(), 1u);
        const nlohmann::json& e = found->second[0];
        EXPECT_EQ(e["operation"], "write");
        EXPECT_EQ(e["verified"], "same");
        // Found by the radio it went to: a write does not reach the radio's
        // own device ID, so the entry holds what the radio read back.
        EXPECT_EQ(e["deviceId"], radio->deviceId);
        EXPECT_EQ(e["model"], "KT-R77C");
        EXPECT_EQ(e["revision"], "1.0");
        names.insert(e["name"].get<std::string>());
        EXPECT_TRUE(ImageNames(e, e["name"].get<std::string>())) << e;
        // The radio holds what the entry's image says it was sent.
        EXPECT_NE(test::ReadFile(radio->memory), radio->start);
        EXPECT_EQ(Cli("dump " + test::Quote(radio->memory)), 0);
        EXPECT_NE(out.find(e["name"].get<std::string>()), std::string::npos);
    }
    EXPECT_EQ(names, (std::set<std::string>{"ROWA", "ROWB"}));
}

TEST_F(BatchHistoryE2ETest, BackupRecordsEachRadioBeforeItsWrite) {
    const Radio one = Start("OLDA", 501);
    const Radio two = Start("OLDB", 502);
    ASSERT_EQ(Batch({&one, &two}, true), 0) << err;
    const auto byPort = EntriesByPort();
    ASSERT_EQ(byPort.size(), 2u) << out;
    const std::map<std::string, std::string> oldNames = {{one.sim->Path(), "OLDA"},
                                                         {two.sim->Path(), "OLDB"}};
    for (const Radio* radio : {&one, &two}) {
        const auto found = byPort.find(radio->sim->Path());
        ASSERT_NE(found, byPort.end()) << radio->sim->Path();
        const std::vector<nlohmann::json>& entries = found->second;
        ASSERT_EQ(entries.size(), 2u);
        // First the radio as it was, under its own name and device ID...
        EXPECT_EQ(entries[0]["operation"], "before write");
        EXPECT_EQ(entries[0]["name"], oldNames.at(radio->sim->Path()));
        EXPECT_EQ(entries[0]["deviceId"], radio->deviceId);
        EXPECT_EQ(entries[0]["verified"], "");
        EXPECT_TRUE(ImageNames(entries[0], oldNames.at(radio->sim->Path())));
        // ...its image brings the radio back: it is the radio's memory.
        EXPECT_EQ(Cli("diff " + test::Quote(entries[0]["image"].get<std::string>()) + " " +
                      test::Quote(radio->startCopy)),
                  0)
            << out;
        // ...then the write that followed it.
        EXPECT_EQ(entries[1]["operation"], "write");
        EXPECT_EQ(entries[1]["verified"], "same");
        EXPECT_NE(entries[1]["name"], entries[0]["name"]);
        EXPECT_LT(entries[0]["number"], entries[1]["number"]);
    }
}

TEST_F(BatchHistoryE2ETest, ARadioWhoseBackupReadFailsIsNotWritten) {
    const Radio good = Start("OLDA", 501);
    // Identifies and takes writes, but every read fails its checksum.
    const Radio bad = Start("OLDB", 502, {"--bad-checksum"});
    EXPECT_EQ(Batch({&good, &bad}, true), 31) << err;
    EXPECT_EQ(test::ReadFile(bad.memory), bad.start) << "the radio was written";
    EXPECT_NE(test::ReadFile(good.memory), good.start);
    const std::string log = test::ReadFile(dir / "log.csv");
    EXPECT_NE(log.find("backup read failed (5)"), std::string::npos) << log;
    const auto byPort = EntriesByPort();
    EXPECT_EQ(byPort.count(bad.sim->Path()), 0u) << "a radio not read has no entry";
    const auto found = byPort.find(good.sim->Path());
    ASSERT_NE(found, byPort.end());
    ASSERT_EQ(found->second.size(), 2u);
    EXPECT_EQ(found->second[0]["operation"], "before write");
    EXPECT_EQ(found->second[1]["operation"], "write");
}

}  // namespace
