/*
 * Tests indHistory, which keeps a folder of image files plus an index with one line per recorded
 * operation, and indHistoryLine, which turns one entry into one index line and back. The fixture
 * saves a patterned image and reopens it through indImageFile, so each image read back from the
 * history can be compared byte for byte with a saved file. Record must hold up when the folder is
 * unwritable or is a file, when the index has another format or a half-written last line, when a
 * process dies between image and index, and when two processes record at once. Search is checked
 * filter by filter.
 */
#include "files/indHistory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "Unprivileged.h"
#include "files/FileErr.h"
#include "files/indHistoryLine.h"
#include "files/indImageFile.h"
#include "model/indModelRules.h"

namespace {

// Copies the image into a vector, so whole images compare with EXPECT_EQ and print their bytes
// when they differ.
std::vector<uint8_t> Bytes(const cmcEeprom& image) {
    return std::vector<uint8_t>(image.Data(), image.Data() + image.GetSize());
}

// A name with every character the index must carry: a tab, a line end, a
// backslash, and a double-byte character whose trail byte is a backslash.
const std::string kAwkwardName = "A\tB\nC\\D\x83\x5C";

// The image field stays empty here for Record to fill; verified is set only for a verify.
indHistoryEntry Entry(const std::string& operation, uint32_t maker, uint32_t individual,
                      const std::string& name, const std::string& time) {
    indHistoryEntry e;
    e.time = time;
    e.operation = operation;
    e.port = "/dev/ttyUSB0";
    e.adapter = "FT232R USB UART (FTDI, ftdi_sio)";
    e.makerId = maker;
    e.individualNo = individual;
    e.deviceName = name;
    e.model = "MX-R77C";
    e.revision = "1.2";
    e.verified = operation == "verify" ? "same" : "";
    return e;
}

class HistoryTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir and table exist before history takes the
    // folder path and the table.
    HistoryTest() : history(dir.Path("history"), table) {
        table.SetLines(test::FileTableLines());
        // An image as a saved file holds it, so that what is read back can be
        // compared byte for byte.
        cmcEeprom pattern =
            test::ImageOf(indModelRules::kImageSize, [](int32_t a) { return a * 7; });
        indImageFile files(table, nullptr);
        EXPECT_EQ(files.Save(dir.Path("pattern.rcf"), pattern), FileErr::kNone);
        image.SetSize(indModelRules::kImageSize);
        EXPECT_EQ(files.Open(dir.Path("pattern.rcf"), image), FileErr::kNone);
    }

    // Takes the entry by value, so the caller never sees the image name Record assigns; tests that
    // need it call history.Record directly.
    bool Record(indHistoryEntry e) { return history.Record(e, image); }

    // A failing List fails the test and shows Problem()'s text.
    std::vector<indHistoryEntry> Listed() {
        std::vector<indHistoryEntry> entries;
        EXPECT_TRUE(history.List(entries)) << history.Problem();
        return entries;
    }

    test::TempDir dir;
    cmcGTex table;
    indHistory history;
    cmcEeprom image;
};

TEST_F(HistoryTest, RecordedEntriesListWithEveryFieldAndTheirImage) {
    indHistoryEntry first = Entry("read", 12, 2097151, kAwkwardName, "2024-05-01T10:00:00Z");
    indHistoryEntry second = Entry("verify", 3, 4, "", "2024-05-02T11:30:00Z");
    second.verified = "differs";
    ASSERT_TRUE(history.Record(first, image)) << history.Problem();
    ASSERT_TRUE(history.Record(second, image)) << history.Problem();
    // Record fills in each entry's image name, and two records of the same image still get
    // different names.
    EXPECT_NE(first.image, second.image);

    const std::vector<indHistoryEntry> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const indHistoryEntry& want = i == 0 ? first : second;
        const indHistoryEntry& got = listed[i];
        // Numbers start at 1 and follow the order of recording.
        EXPECT_EQ(got.number, static_cast<int64_t>(i + 1));
        EXPECT_EQ(got.time, want.time);
        EXPECT_EQ(got.operation, want.operation);
        EXPECT_EQ(got.port, want.port);
        EXPECT_EQ(got.adapter, want.adapter);
        EXPECT_EQ(got.makerId, want.makerId);
        EXPECT_EQ(got.individualNo, want.individualNo);
        EXPECT_EQ(got.deviceName, want.deviceName);
        EXPECT_EQ(got.model, want.model);
        EXPECT_EQ(got.revision, want.revision);
        EXPECT_EQ(got.verified, want.verified);
        EXPECT_EQ(got.image, want.image);
        cmcEeprom back;
        ASSERT_EQ(history.Image(got, back), FileErr::kNone);
        EXPECT_EQ(Bytes(back), Bytes(image));
    }
}

TEST_F(HistoryTest, AnImageIsTheFileSaveWrites) {
    indHistoryEntry e = Entry("read", 1, 2, "X", "2024-05-01T10:00:00Z");
    ASSERT_TRUE(history.Record(e, image));
    cmcEeprom copy;
    copy.Assign(image);
    ASSERT_EQ(indImageFile(table, nullptr).Save(dir.Path("saved.rcf"), copy), FileErr::kNone);
    // The history's image file holds exactly the bytes indImageFile::Save writes for that image.
    EXPECT_EQ(test::ReadFile(history.PathOf(e)), test::ReadFile(dir.Path("saved.rcf")));
}

TEST_F(HistoryTest, AFailedRecordLeavesNothingListed) {
    // The root is opened to other users and the history folder is made ahead by the test's user,
    // so the unprivileged child reaches the folder but cannot write into it.
    ASSERT_EQ(::chmod(dir.Root().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.Path("history").c_str(), 0755), 0);
    // As another user the folder is not writable (as root it would be).
    const int result = test::AsUnprivileged([this] {
        indHistoryEntry e = Entry("read", 1, 2, "X", "2024-05-01T10:00:00Z");
        // The child returns 0 only when Record failed and left a Problem text.
        return history.Record(e, image) || history.Problem().empty() ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Listed().empty());
    // No image file may stay behind from the failed record.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path("history")));
}

TEST_F(HistoryTest, AFolderThatIsAFileFailsTheRecord) {
    test::WriteFile(dir.Path("history"), "not a folder");
    indHistoryEntry e = Entry("read", 1, 2, "X", "2024-05-01T10:00:00Z");
    EXPECT_FALSE(history.Record(e, image));
    EXPECT_NE(history.Problem().find("folder"), std::string::npos) << history.Problem();
}

TEST_F(HistoryTest, AHalfWrittenLastLineIsAbsentAndTheNextRecordCutsIt) {
    ASSERT_TRUE(Record(Entry("read", 1, 1, "ONE", "2024-05-01T10:00:00Z")));
    const std::string whole = test::ReadFile(history.IndexPath());
    {
        std::ofstream out(history.IndexPath(), std::ios::app | std::ios::binary);
        // A line cut off with no line end, as a crash in mid-write leaves it; List must skip it.
        out << "2024-05-01T10:01:00Z\twrite\t/dev/tty";
    }
    EXPECT_EQ(Listed().size(), 1u);

    ASSERT_TRUE(Record(Entry("write", 2, 2, "TWO", "2024-05-01T10:02:00Z")));
    const std::vector<indHistoryEntry> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].number, 2);
    EXPECT_EQ(listed[1].deviceName, "TWO");
    const std::string repaired = test::ReadFile(history.IndexPath());
    // The next record cuts off only the fragment. Every earlier byte stays, the new line follows,
    // and the new entry is numbered 2.
    EXPECT_EQ(repaired.substr(0, whole.size()), whole);
    EXPECT_EQ(repaired.find("/dev/tty\t", whole.size()), std::string::npos);
}

TEST_F(HistoryTest, AHalfWrittenHeaderIsAnEmptyHistory) {
    ASSERT_TRUE(std::filesystem::create_directory(dir.Path("history")));
    // Only the start of the header, with no line end, counts as an empty history that Record may
    // then write to.
    test::WriteFile(history.IndexPath(), "mxr77c-hist");
    EXPECT_TRUE(Listed().empty());
    ASSERT_TRUE(Record(Entry("read", 1, 1, "ONE", "2024-05-01T10:00:00Z")));
    EXPECT_EQ(Listed().size(), 1u);
}

TEST_F(HistoryTest, AnIndexOfAnotherFormatIsNeitherReadNorWritten) {
    ASSERT_TRUE(std::filesystem::create_directory(dir.Path("history")));
    // With a header unlike the one this code writes, List and Record both fail and the index keeps
    // every byte.
    test::WriteFile(history.IndexPath(), "mxr77c-history\t2\nsomething\n");
    std::vector<indHistoryEntry> entries;
    EXPECT_FALSE(history.List(entries));
    EXPECT_FALSE(Record(Entry("read", 1, 1, "ONE", "2024-05-01T10:00:00Z")));
    EXPECT_EQ(test::ReadFile(history.IndexPath()), "mxr77c-history\t2\nsomething\n");
}

TEST_F(HistoryTest, AProcessKilledBetweenImageAndIndexLeavesNoEntry) {
    ASSERT_TRUE(Record(Entry("read", 1, 1, "ONE", "2024-05-01T10:00:00Z")));
    const pid_t child = ::fork();
    if (child == 0) {
        // In the child, the hook kills the process after Record has written the image and before
        // it adds the index line.
        history.SetBeforeIndex([] { ::kill(::getpid(), SIGKILL); });
        indHistoryEntry e = Entry("write", 2, 2, "TWO", "2024-05-01T10:01:00Z");
        history.Record(e, image);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // An image with no index line makes no entry and does not stop the next record from being
    // listed second.
    EXPECT_EQ(Listed().size(), 1u);
    ASSERT_TRUE(Record(Entry("write", 3, 3, "THREE", "2024-05-01T10:02:00Z")));
    const std::vector<indHistoryEntry> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].deviceName, "THREE");
}

TEST_F(HistoryTest, TwoProcessesRecordingAtOnceLoseNothing) {
    constexpr int kEach = 100;
    int gate[2];
    // The pipe is a gate. Each child blocks reading it until every write end is closed, so the
    // children close their own copies and the parent's close releases both together.
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] == 0) {
            ::close(gate[1]);
            char byte;
            (void)::read(gate[0], &byte, 1);  // both start when the gate closes
            int failed = 0;
            for (int i = 0; i < kEach; ++i) {
                indHistoryEntry e =
                    Entry("write", static_cast<uint32_t>(c), static_cast<uint32_t>(i), kAwkwardName,
                          "2024-05-01T10:00:00Z");
                failed += history.Record(e, image) ? 0 : 1;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<indHistoryEntry> listed = Listed();
    // All 200 entries must be listed, numbered 1 to 200 with no gap or repeat, each with its own
    // id pair and image name.
    ASSERT_EQ(listed.size(), 2u * kEach);
    std::set<std::pair<uint32_t, uint32_t>> ids;
    std::set<std::string> images;
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].number, static_cast<int64_t>(i + 1));
        EXPECT_EQ(listed[i].deviceName, kAwkwardName);
        ids.insert({listed[i].makerId, listed[i].individualNo});
        images.insert(listed[i].image);
    }
    EXPECT_EQ(ids.size(), 2u * kEach);
    EXPECT_EQ(images.size(), 2u * kEach);
    cmcEeprom back;
    ASSERT_EQ(history.Image(listed.back(), back), FileErr::kNone);
    EXPECT_EQ(Bytes(back), Bytes(image));
}

// The id is matched whole as maker-individual, so 5-10 finds nothing. The name matches anywhere
// without regard to case, but a trail byte is no letter. The operation must match exactly, so
// write misses before write.
TEST_F(HistoryTest, SearchKeepsTheEntriesTheFilterNames) {
    ASSERT_TRUE(Record(Entry("read", 5, 100, "Base Alpha", "2024-04-30T23:59:59Z")));
    ASSERT_TRUE(Record(Entry("write", 5, 101, "MOBILE alpha", "2024-05-01T00:00:00Z")));
    ASSERT_TRUE(Record(Entry("verify", 6, 100, "\x83\x41\x83\x8B", "2024-05-02T08:00:00Z")));
    // "\x83\x41" holds an 'A' as its trail byte: no match for "a" there.
    ASSERT_TRUE(Record(Entry("before write", 5, 100, "base", "2024-06-01T00:00:00Z")));

    struct Case {
        indHistory::Filter filter;
        std::vector<int64_t> numbers;
    } const cases[] = {
        {{}, {1, 2, 3, 4}},
        {{"5-100", "", "", ""}, {1, 4}},
        {{"6-100", "", "", ""}, {3}},
        {{"5-10", "", "", ""}, {}},
        {{"", "ALPHA", "", ""}, {1, 2}},
        {{"", "base", "", ""}, {1, 4}},
        {{"", "a", "", ""}, {1, 2, 4}},
        {{"", "\x83\x8B", "", ""}, {3}},
        {{"", "", "2024-05-01", ""}, {2, 3, 4}},
        {{"", "", "2024-05-02T09", ""}, {4}},
        {{"", "", "", "write"}, {2}},
        {{"", "", "", "before write"}, {4}},
        {{"5-100", "base", "2024-05-01", "before write"}, {4}},
    };
    // The since filter compares times as text, so a bare date keeps every time on that day and
    // later. The longer filter drops entry 3, whose time text sorts before it.
    for (const Case& c : cases) {
        std::vector<indHistoryEntry> found;
        ASSERT_TRUE(history.Search(c.filter, found));
        std::vector<int64_t> numbers;
        for (const indHistoryEntry& e : found) {
            numbers.push_back(e.number);
        }
        EXPECT_EQ(numbers, c.numbers) << c.filter.deviceId << "|" << c.filter.name << "|"
                                      << c.filter.since << "|" << c.filter.operation;
    }
}

// Format must escape the name's tab, line end and backslash, so the line's only line end is its
// last byte; parsing the line without that byte gives the name back.
TEST(HistoryLineTest, TextsSurviveTheLineAndBrokenLinesDoNotParse) {
    indHistoryEntry e = Entry("read", 1, 2, kAwkwardName, "2024-05-01T10:00:00Z");
    e.image = "x.rcf";
    const std::string line = indHistoryLine::Format(e);
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const std::optional<indHistoryEntry> back =
        indHistoryLine::Parse(line.substr(0, line.size() - 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->deviceName, kAwkwardName);

    // Eleven tab-separated fields are needed. Refused are too few or too many fields, a maker that
    // is no number, a negative individual number, an unknown escape, a backslash ending a field,
    // an image name reaching out of the folder, and an empty image.
    const char* const broken[] = {
        "",
        "a\tb\tc",
        "t\tread\tp\ta\t1\t2\tn\tm\tr\tv\tx.rcf\textra",
        "t\tread\tp\ta\tone\t2\tn\tm\tr\tv\tx.rcf",
        "t\tread\tp\ta\t1\t-2\tn\tm\tr\tv\tx.rcf",
        "t\tread\tp\ta\t1\t2\tn\\q\tm\tr\tv\tx.rcf",
        "t\tread\tp\ta\t1\t2\tn\\\tm\tr\tv\tx.rcf",
        "t\tread\tp\ta\t1\t2\tn\tm\tr\tv\t../x.rcf",
        "t\tread\tp\ta\t1\t2\tn\tm\tr\tv\t",
    };
    for (const char* text : broken) {
        EXPECT_FALSE(indHistoryLine::Parse(text)) << text;
    }
    EXPECT_TRUE(indHistoryLine::Parse("t\tread\tp\ta\t1\t2\tn\tm\tr\tv\tx.rcf"));
}

}  // namespace
