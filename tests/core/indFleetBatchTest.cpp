// Fleet batches and their stations on virtual time: fake radios behind fake
// ports, so every outcome a port can have is staged in microseconds.
#include "app/indFleetBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FakeDocHost.h"
#include "FakeRadio.h"
#include "TestSupport.h"
#include "app/indFleetObserver.h"
#include "files/indFleetCsv.h"
#include "files/indFleetLog.h"
#include "files/indFleetRadios.h"
#include "link/cmcCloneBlock.h"
#include "model/indActiveCell.h"
#include "model/indImageMap.h"
#include "model/indModelRules.h"
#include "runtime/cmcVirtualTimerHost.h"
#include "sheet/cmcCellContext.h"
#include "sheet/cmcFCache.h"
#include "util/cmcStr.h"

namespace {

using test::Bytes;

constexpr const char* kModel = "KT-R77C";
constexpr const char* kRevision = "11.1";  // bytes 0x11 0x11 of the fake's block

// A radio on a port: it keeps what is written to it, so that a read-back
// returns it, and can be told to misbehave at one step of the batch.
struct BenchRadio {
    explicit BenchRadio(uint32_t individualNo) {
        cmcEeprom image;
        image.SetSize(indModelRules::kImageSize);
        indModelRules::BeforeSave(image);
        image.SetDword(indImageMap::kOwnIndividualNo, individualNo);
        fake.memory.assign(image.Data(), image.Data() + image.GetSize());
        const AddrRange read = indModelRules::GetRangeList(indModelRules::kRangeCloneRead)[0];
        fake.readFirst = read.first;
        fake.readLast = read.last;
    }

    Bytes operator()(const Bytes& frame) {
        switch (frame.size() < 5 ? 0 : frame[4]) {
            case 0xE0:
                return ++identifications <= silentIdentifications ? Bytes{} : fake(frame);
            case 0xE2:
                ++reads;
                return silentRead ? Bytes{} : fake(frame);
            case 0xE3:
                ++writes;
                break;
            case 0xE4:
                return TakeBlock(frame);
        }
        return fake(frame);
    }

    Bytes TakeBlock(const Bytes& frame) {
        const int taken = static_cast<int>(fake.dataFrames.size());
        if (taken == blocksBeforeRefusal) {
            return {0xFA};
        }
        if (taken == blocksBeforeSilence) {
            return {};
        }
        const auto block = cmcCloneBlock::Decode(frame.data() + 5, frame.size() - 6);
        if (block) {
            std::copy(block->data.begin(), block->data.end(), fake.memory.begin() + block->address);
            if (taken < corruptBlocks) {
                fake.memory[block->address] ^= 0xFF;  // a cell that does not keep what it got
            }
        }
        return fake(frame);
    }

    // The name the radio holds, as text.
    std::string Name() const {
        const auto first = fake.memory.begin() + indImageMap::kOwnName;
        const std::string text(first, first + indImageMap::kNameTextBytes);
        return text.substr(0, text.find('\0'));
    }

    int silentIdentifications = 0;  // the first ones go unanswered: switched off
    int blocksBeforeRefusal = -1;   // -1: every block taken
    int blocksBeforeSilence = -1;
    bool silentRead = false;
    int corruptBlocks = 0;  // the first byte of the first blocks is kept inverted

    test::FakeRadio fake;
    int identifications = 0;
    int writes = 0;
    int reads = 0;
};

// What the person running the batch would see, as one line per event.
class RecordingObserver : public indFleetObserver {
public:
    void EditReported(int32_t row, const indCellEdit& edit, indCellEdit::Outcome outcome) override {
        const bool refused = outcome == indCellEdit::Outcome::Refused;
        events.push_back(cmcStr::Format("edit %d ", row) + edit.Source() +
                         (refused ? " refused" : " adjusted"));
    }
    void WaitingForRadio(int32_t row, const std::string& port) override {
        events.push_back(cmcStr::Format("wait %d ", row) + port);
    }
    void Programming(int32_t row, const std::string& port) override {
        events.push_back(cmcStr::Format("program %d ", row) + port);
    }
    void Message(const std::string& port, const std::string& text) override {
        messages.push_back(port + ": " + text);
    }
    void RowDone(const indFleetLog::Entry& entry) override {
        events.push_back(cmcStr::Format("done %d ", entry.row) + entry.port);
        done.push_back(entry);
    }

    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<indFleetLog::Entry> done;
};

// One log line without its time: row, port, device ID, model, revision,
// result and verification, joined by '|'.
std::string Outcome(const std::vector<std::string>& fields) {
    std::string text = fields.at(1);
    for (size_t i = 2; i < fields.size(); ++i) {
        text += "|" + fields[i];
    }
    return text;
}

struct Tally {
    int verified, skipped, failed, notDone;
    bool operator==(const Tally&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tally& t) {
    return out << "verified " << t.verified << ", skipped " << t.skipped << ", failed " << t.failed
               << ", not done " << t.notDone;
}

class FleetBatchTest : public testing::Test {
protected:
    FleetBatchTest() {
        cmcFCache::Install(&choices);
        timing.retryMs = 500;
        timing.waitLimitMs = 5000;
        EXPECT_TRUE(log.Open(LogPath()));
    }
    ~FleetBatchTest() override {
        batch.reset();
        cmcFCache::Install(nullptr);
    }

    // A port with its own radio; its device ID reads "0-<individualNo>".
    BenchRadio& AddPort(const std::string& name, uint32_t individualNo) {
        radios.push_back(std::make_unique<BenchRadio>(individualNo));
        BenchRadio& radio = *radios.back();
        auto fake = std::make_unique<test::FakeRadioPort>();
        fake->answer = [&radio](const Bytes& frame) { return radio(frame); };
        ports[name] = fake.get();
        pending.push_back({name, static_cast<int32_t>(pending.size() + 1), std::move(fake)});
        return radio;
    }

    // Starts the batch on the ports added, with the radios file's lines.
    void Start(const std::string& radiosFile) {
        ASSERT_EQ(file.Parse(radiosFile), "");
        batch = std::make_unique<indFleetBatch>(
            table, observer, log, [this] { return cmcStr::Format("t%u", host.NowMs()); }, timing);
        for (indFleetStation::Port& port : pending) {
            batch->AddPort(std::move(port));
        }
        pending.clear();
        cmcEeprom image;
        image.SetSize(indModelRules::kImageSize);
        batch->Start(image, file);
    }

    // Moves virtual time on until the condition holds; false past the limit.
    bool RunUntil(const std::function<bool()>& condition, uint32_t limitMs = 600000) {
        for (uint32_t waited = 0; !condition(); waited += 10) {
            if (waited >= limitMs) {
                return false;
            }
            host.Advance(10);
        }
        return true;
    }
    void Finish() {
        ASSERT_TRUE(RunUntil([this] { return batch->Done(); })) << "batch never done";
    }

    Tally Result() const {
        const indFleetBatch::Summary& s = batch->Result();
        return {s.verified, s.skipped, s.failed, s.notDone};
    }

    // The log file's lines after the header; each time is checked to be the
    // batch's clock.
    std::vector<std::string> Logged() {
        std::string text = test::ReadFile(LogPath());
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            text.erase(0, 3);
        }
        std::vector<std::string> lines;
        const std::vector<std::vector<std::string>> split = indFleetCsv::Split(text);
        for (size_t n = 1; n < split.size(); ++n) {
            EXPECT_EQ(split[n].size(), 8u);
            EXPECT_EQ(split[n][0].substr(0, 1), "t") << "time stamp from the batch's clock";
            lines.push_back(Outcome(split[n]));
        }
        return lines;
    }

    std::string LogPath() const { return dir.Path("log.csv"); }

    cmcVirtualTimerHost host;
    cmcTimerHost::Scope scope{host};
    cmcGTex& table = test::BuiltinTableForTests();
    cmcCellContext context{table, indActiveCell::Names()};
    cmcFCache choices{context};
    test::TempDir dir;
    indFleetLog log;
    RecordingObserver observer;
    indFleetStation::Timing timing;
    indFleetRadios file;
    std::vector<std::unique_ptr<BenchRadio>> radios;
    std::map<std::string, test::FakeRadioPort*> ports;
    std::vector<indFleetStation::Port> pending;
    std::unique_ptr<indFleetBatch> batch;
};

// A verified line of the log, for the row on the port whose radio has that
// individual number.
std::string Verified(int row, const std::string& port, int individualNo) {
    return cmcStr::Format("%d|", row) + port + cmcStr::Format("|0-%d|", individualNo) + kModel +
           "|" + kRevision + "|verified|match";
}

struct RowsCase {
    const char* name;
    std::vector<int32_t> verifiedBefore;  // rows an earlier run logged verified
    std::string rows;                     // the radios file after its header
    std::vector<std::string> logged;      // this run's log lines
    Tally tally;
    int writes;            // write requests the radio saw
    std::string lastName;  // what the radio holds at the end
};

void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.name;
}

class FleetRowsTest : public FleetBatchTest, public testing::WithParamInterface<RowsCase> {};

// Rows on one port, one after another; a row the file cannot give a radio
// and a row verified before are logged or skipped without touching one.
TEST_P(FleetRowsTest, RowsOnOnePortAreWrittenVerifiedAndLoggedInTurn) {
    const RowsCase& c = GetParam();
    for (int32_t row : c.verifiedBefore) {
        indFleetLog::Entry before;
        before.time = "t0";
        before.row = row;
        before.result = indFleetLog::kVerified;
        ASSERT_EQ(log.Append(before), 0);
    }
    BenchRadio& radio = AddPort("P", 7);
    Start("CL_DigCall_SelfName,CL_IndvList_MakerId[0]\r\n" + c.rows);
    Finish();
    std::vector<std::string> logged = Logged();
    ASSERT_GE(logged.size(), c.verifiedBefore.size());
    logged.erase(logged.begin(), logged.begin() + static_cast<long>(c.verifiedBefore.size()));
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(observer.done.size(), c.logged.size()) << "every logged row is reported";
    EXPECT_EQ(Result(), c.tally);
    EXPECT_EQ(batch->AllVerified(), c.tally.failed == 0);
    EXPECT_EQ(radio.writes, c.writes);
    const auto waits = std::count_if(observer.events.begin(), observer.events.end(),
                                     [](const std::string& e) { return e.rfind("wait", 0) == 0; });
    EXPECT_EQ(waits, c.writes) << "no port waits for a row that has no image";
    EXPECT_EQ(radio.Name(), c.lastName);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FleetRowsTest,
    testing::Values(RowsCase{"OneRow", {}, "A,1\r\n", {Verified(1, "P", 7)}, {1, 0, 0, 0}, 1, "A"},
                    RowsCase{"RefusedValueFailsItsRowOnly",
                             {},
                             "A,1\r\nB,x\r\nC,3\r\n",
                             {Verified(1, "P", 7), "2|||||refused: CL_IndvList_MakerId[0]|",
                              Verified(3, "P", 7)},
                             {2, 0, 1, 0},
                             2,
                             "C"},
                    RowsCase{"RowsVerifiedBeforeAreSkipped",
                             {1, 3},
                             "A,1\r\nB,2\r\nC,3\r\n",
                             {Verified(2, "P", 7)},
                             {1, 2, 0, 0},
                             1,
                             "B"}),
    [](const testing::TestParamInfo<RowsCase>& param) { return std::string(param.param.name); });

// Each port takes one row at a time: after a row's wait, its programming
// and its end only, then the next row.
void ExpectOneRowAtATimePerPort(const std::vector<std::string>& events) {
    std::map<std::string, std::string> running;  // port -> "wait 3" / "program 3"
    for (const std::string& event : events) {
        const size_t space = event.find(' ');
        const size_t last = event.rfind(' ');
        const std::string what = event.substr(0, space);
        const std::string row = event.substr(space + 1, last - space - 1);
        std::string& state = running[event.substr(last + 1)];
        if (what == "wait") {
            EXPECT_EQ(state, "") << event << ": the port has a row";
            state = "wait " + row;
        } else if (what == "program") {
            EXPECT_EQ(state, "wait " + row) << event;
            state = "program " + row;
        } else if (what == "done") {
            EXPECT_NE(state.find(" " + row), std::string::npos) << event;
            state.clear();
        }
    }
}

TEST_F(FleetBatchTest, RowsSpreadOverTwoPortsOneRadioEachAtATime) {
    BenchRadio& first = AddPort("A", 1);
    BenchRadio& second = AddPort("B", 2);
    Start("CL_DigCall_SelfName\r\nR1\r\nR2\r\nR3\r\nR4\r\nR5\r\n");
    ASSERT_GE(observer.events.size(), 2u);
    EXPECT_EQ(observer.events[0], "wait 1 A");
    EXPECT_EQ(observer.events[1], "wait 2 B") << "both ports start at once";
    Finish();
    EXPECT_EQ(Result(), (Tally{5, 0, 0, 0}));
    EXPECT_TRUE(batch->AllVerified());
    ExpectOneRowAtATimePerPort(observer.events);
    std::map<std::string, int> rowsOn;
    std::map<std::string, std::string> lastOn;
    std::vector<int> rows;
    for (const indFleetLog::Entry& e : observer.done) {
        EXPECT_EQ(e.deviceId, e.port == "A" ? "0-1" : "0-2") << "row " << e.row;
        ++rowsOn[e.port];
        lastOn[e.port] = cmcStr::Format("R%d", e.row);
        rows.push_back(e.row);
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_GE(rowsOn["A"], 2);
    EXPECT_GE(rowsOn["B"], 2);
    EXPECT_EQ(first.writes, rowsOn["A"]);
    EXPECT_EQ(second.writes, rowsOn["B"]);
    EXPECT_EQ(first.Name(), lastOn["A"]);
    EXPECT_EQ(second.Name(), lastOn["B"]);
    EXPECT_EQ(Logged().size(), 5u);
}

struct RadioCase {
    const char* name;
    std::function<void(BenchRadio&, test::FakeRadioPort&)> stage;
    std::string logged;    // the row's log line
    bool programmed;       // a radio answered and was written to
    uint32_t notBeforeMs;  // the row ends no earlier
};

void PrintTo(const RadioCase& c, std::ostream* out) {
    *out << c.name;
}

class FleetStationTest : public FleetBatchTest, public testing::WithParamInterface<RadioCase> {};

// What one port makes of the radio connected to it, and what the batch logs.
TEST_P(FleetStationTest, TheRadioOnThePortDecidesTheRowsOutcome) {
    const RadioCase& c = GetParam();
    BenchRadio& radio = AddPort("P", 7);
    c.stage(radio, *ports["P"]);
    Start("CL_DigCall_SelfName\r\nA\r\n");
    Finish();
    EXPECT_EQ(Logged(), std::vector<std::string>{c.logged});
    const bool verified = c.logged == Verified(1, "P", 7);
    EXPECT_EQ(Result(), (Tally{verified ? 1 : 0, 0, verified ? 0 : 1, 0}));
    const std::vector<std::string> waited = {"wait 1 P", "done 1 P"};
    const std::vector<std::string> programmed = {"wait 1 P", "program 1 P", "done 1 P"};
    EXPECT_EQ(observer.events, c.programmed ? programmed : waited);
    EXPECT_EQ(radio.writes, c.programmed ? 1 : 0);
    ASSERT_EQ(observer.done.size(), 1u);
    EXPECT_GE(cmcStr::AtoI(observer.done[0].time.substr(1)), static_cast<int>(c.notBeforeMs));
}

const std::string kFailedWrite = cmcStr::Format("1|P||%s|%s|", kModel, kRevision);

INSTANTIATE_TEST_SUITE_P(
    Radios, FleetStationTest,
    testing::Values(
        RadioCase{"NoRadioAnswersUntilTheWaitLimit",
                  [](BenchRadio& r, test::FakeRadioPort&) { r.silentIdentifications = 1000; },
                  "1|P||||no radio answered (4)|", false, 5000},
        RadioCase{"ThePortIsNotThereUntilTheWaitLimit",
                  [](BenchRadio&, test::FakeRadioPort& p) { p.openOk = false; },
                  "1|P||||no radio answered (2)|", false, 5000},
        RadioCase{"ARadioAnswersTheThirdIdentification",
                  [](BenchRadio& r, test::FakeRadioPort&) { r.silentIdentifications = 2; },
                  Verified(1, "P", 7), true, 2000},
        RadioCase{"AnotherModelAnswers",
                  [](BenchRadio& r, test::FakeRadioPort&) {
                      r.fake.identity = test::IdentityFrame({0x40, 0x02, 0x00, 0x21});
                  },
                  "1|P||||identify failed (12)|", false, 0},
        RadioCase{"TheWriteIsRefusedPartWay",
                  [](BenchRadio& r, test::FakeRadioPort&) { r.blocksBeforeRefusal = 3; },
                  kFailedWrite + "write failed (5)|", true, 0},
        RadioCase{"TheRadioFallsSilentPartWayThroughTheWrite",
                  [](BenchRadio& r, test::FakeRadioPort&) { r.blocksBeforeSilence = 3; },
                  kFailedWrite + "write failed (4)|", true, 1000},
        RadioCase{"TheReadBackFails",
                  [](BenchRadio& r, test::FakeRadioPort&) { r.silentRead = true; },
                  kFailedWrite + "read-back failed (4)|not verified", true, 1000},
        RadioCase{"OneByteReadBackDiffers",
                  [](BenchRadio& r, test::FakeRadioPort&) { r.corruptBlocks = 1; },
                  cmcStr::Format("1|P|0-7|%s|%s|differs|1 byte differs", kModel, kRevision), true,
                  0},
        RadioCase{"TwoBytesReadBackDiffer",
                  [](BenchRadio& r, test::FakeRadioPort&) { r.corruptBlocks = 2; },
                  cmcStr::Format("1|P|0-7|%s|%s|differs|2 bytes differ", kModel, kRevision), true,
                  0}),
    [](const testing::TestParamInfo<RadioCase>& param) { return std::string(param.param.name); });

TEST_F(FleetBatchTest, StopWhileWaitingLeavesTheRowsNotDone) {
    timing.waitLimitMs = 0;  // waits on
    BenchRadio& radio = AddPort("P", 7);
    radio.silentIdentifications = 1000;
    Start("CL_DigCall_SelfName\r\nA\r\nB\r\nC\r\n");
    ASSERT_TRUE(RunUntil([&] { return radio.identifications >= 3; }));
    EXPECT_FALSE(batch->Done());
    batch->Stop();
    EXPECT_TRUE(batch->Done()) << "nothing to finish";
    EXPECT_EQ(Result(), (Tally{0, 0, 0, 3}));
    EXPECT_FALSE(batch->AllVerified());
    host.Advance(20000);
    EXPECT_EQ(radio.identifications, 3) << "no identification after the stop";
    EXPECT_TRUE(observer.done.empty());
    EXPECT_TRUE(Logged().empty());
}

TEST_F(FleetBatchTest, StopWhileWritingFinishesThatRadioAndStartsNoOther) {
    timing.waitLimitMs = 0;
    BenchRadio& writing = AddPort("A", 1);
    BenchRadio& waiting = AddPort("B", 2);
    waiting.silentIdentifications = 1000;
    Start("CL_DigCall_SelfName\r\nR1\r\nR2\r\nR3\r\n");
    ASSERT_TRUE(RunUntil([&] { return writing.fake.dataFrames.size() >= 3; }));
    batch->Stop();
    EXPECT_FALSE(batch->Done()) << "the radio being written is finished first";
    Finish();
    EXPECT_EQ(Logged(), std::vector<std::string>{Verified(1, "A", 1)});
    EXPECT_EQ(Result(), (Tally{1, 0, 0, 2}));
    EXPECT_EQ(writing.writes, 1);
    EXPECT_EQ(writing.Name(), "R1");
    EXPECT_EQ(observer.events.back(), "done 1 A") << "no row after the stop";
}

// The batch stops at the first line it cannot log; the radio whose line that
// was has been programmed already.
TEST_F(FleetBatchTest, ALogThatCannotBeWrittenStopsTheBatch) {
    struct Case {
        const char* what;
        std::string rows;
        Tally tally;
        int writes;
        size_t reported;  // rows the observer was told of
    };
    const Case cases[] = {
        {"after a radio", "A,1\r\nB,2\r\nC,3\r\n", {1, 0, 0, 2}, 1, 1},
        {"at a refused row, before any radio", "A,x\r\nB,2\r\nC,3\r\n", {0, 0, 1, 2}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observer = RecordingObserver();
        radios.clear();
        const std::string path = dir.Path("gone/log.csv");
        ASSERT_TRUE(log.Open(path));  // a missing log is an empty one; its folder is gone too
        BenchRadio& radio = AddPort("P", 7);
        Start("CL_DigCall_SelfName,CL_IndvList_MakerId[0]\r\n" + c.rows);
        Finish();
        EXPECT_EQ(Result(), c.tally);
        EXPECT_FALSE(batch->AllVerified());
        EXPECT_EQ(radio.writes, c.writes);
        EXPECT_EQ(observer.done.size(), c.reported);
        EXPECT_EQ(observer.messages,
                  std::vector<std::string>{": the log could not be written; stopping"});
        host.Advance(20000);
        EXPECT_EQ(radio.identifications, c.writes == 0 ? 0 : 3) << "no radio after the stop";
        EXPECT_TRUE(dir.Entries().empty()) << "nothing written";
        batch.reset();
    }
}

// A radio already being written on another port when the log fails is
// finished (stopping it half-way would leave it half-written), though its
// line cannot be logged either.
TEST_F(FleetBatchTest, ALogFailureLetsTheOtherPortFinishItsRadio) {
    ASSERT_TRUE(log.Open(dir.Path("gone/log.csv")));
    BenchRadio& first = AddPort("A", 1);
    BenchRadio& second = AddPort("B", 2);
    Start("CL_DigCall_SelfName\r\nR1\r\nR2\r\nR3\r\n");
    Finish();
    EXPECT_EQ(Result(), (Tally{2, 0, 0, 1}));
    EXPECT_EQ(first.writes + second.writes, 2);
    EXPECT_EQ(observer.done.size(), 2u);
    EXPECT_EQ(observer.messages,
              std::vector<std::string>{": the log could not be written; stopping"})
        << "said once";
    EXPECT_EQ(batch->Result().unlogged, 2);
    EXPECT_FALSE(batch->AllVerified());
    EXPECT_TRUE(dir.Entries().empty());
}

// The last radio's line is the one that fails: every radio was verified, but
// the batch cannot say so without its log.
TEST_F(FleetBatchTest, AnUnloggedLastRadioIsNotAllVerified) {
    ASSERT_TRUE(log.Open(dir.Path("gone/log.csv")));
    AddPort("P", 7);
    Start("CL_DigCall_SelfName\r\nR1\r\n");
    Finish();
    EXPECT_EQ(Result(), (Tally{1, 0, 0, 0}));
    EXPECT_EQ(batch->Result().unlogged, 1);
    EXPECT_FALSE(batch->AllVerified());
}

}  // namespace
