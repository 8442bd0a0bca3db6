/*
 * Tests cmcRcfFile, which reads and writes an EEPROM image as text: an identification line of two
 * four-digit hex ids, "#" header lines such as "#MapRev=", then data lines of address, count and
 * hex bytes. Each read test writes a file, resets the image to a known pattern and checks four
 * things: the returned FileErr code, the single error box shown through the recording prompt, and
 * that a failed read leaves the image untouched. Write tests compare the output byte for byte,
 * CRLF line ends included. They also check what happens to an existing file, a link, a pipe or a
 * write that fails half-way. An image must be attached with SetImage before any read or write.
 */
#include "files/cmcRcfFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "TestSupport.h"
#include "files/FileErr.h"
#include "files/indImageFile.h"
#include "model/cmcEeprom.h"
#include "model/indModelRules.h"

namespace rules = indModelRules;

namespace {

// The read tests expect this header to pass: ids 4001 and 0021 are accepted by the model hook and
// revision 1 by rules::CheckMapRev.
constexpr char kHead[] = "40010021\n#Comment=\n#MapRev=1\n";

// The image every read test starts from: a failed read must leave it as is.
cmcEeprom Before() {
    // Every byte takes a value from its address rather than zero, so a read that wrote a byte and
    // then failed to restore it shows up in Equals.
    return test::ImageOf(rules::kImageSize, [](int32_t a) { return 0xA5 ^ a; });
}

// Data lines of 16 bytes (the last one shorter) for first..last, first
// aligned, each byte taken from value(address).
template <class Value>
std::string DataLines(int32_t first, int32_t last, Value value, const char* eol = "\n") {
    std::string text;
    // For first=0 and last=0x12 this gives "000010" with 32 hex digits, then "001003" with 6; a
    // first that is not a multiple of 16 would carry its offset into every line.
    for (int32_t a = first; a <= last; a += 16) {
        int32_t n = std::min(16, last - a + 1);
        char head[8];
        // Four hex digits of address and two of count make 6 characters plus the terminator; every
        // caller keeps a below 0x10000, so this fits in 8.
        std::snprintf(head, sizeof head, "%04X%02X", a, n);
        text += head;
        for (int32_t i = 0; i < n; ++i) {
            char hex[3];
            // The mask keeps each byte to exactly two hex digits whatever int the value function
            // returns.
            std::snprintf(hex, sizeof hex, "%02X", value(a + i) & 0xFF);
            text += hex;
        }
        text += eol;
    }
    return text;
}

uint8_t Zero(int32_t) {
    return 0;
}

class RcfFileTest : public ::testing::Test {
protected:
    // The file table lines are loaded before any cmcRcfFile is made, since each one is built on
    // the table.
    RcfFileTest() { table.SetLines(test::FileTableLines()); }

    // Reads text as a file with the application's hooks.
    int Read(const std::string& text, const AddrRangeList* list = nullptr) {
        // The image is reset on every call, so cases run in one loop never see each other's
        // writes.
        test::WriteFile(dir.Path("in.rcf"), text);
        image = Before();
        cmcRcfFile file(table, &prompt);
        file.SetImage(&image);
        file.SetModelCheck(indImageFile::CheckFileModel);
        file.SetMapRevCheck(rules::CheckMapRev);
        // When a list is given, the read also judges coverage against those ranges.
        return file.ReadImage(dir.Path("in.rcf"), list);
    }

    cmcGTex table;
    test::RecordingPrompt prompt;
    test::TempDir dir;
    cmcEeprom image;
};

}  // namespace

TEST_F(RcfFileTest, LineRulesGiveTheirCodes) {
    // The '#' plus kMaxLineChars - 1 'c's is exactly kMaxLineChars characters, which is accepted;
    // one more 'c' makes the line too long, and the line end is not counted.
    const std::string longHeader = "#" + std::string(cmcRcfFile::kMaxLineChars - 1, 'c');
    struct Case {
        std::string text;
        int code;
    } cases[] = {
        // identification line
        {"", FileErr::kFormat},
        {"4001002\n", FileErr::kFormat},
        {"400100210\n", FileErr::kFormat},
        {"4001002A\n", FileErr::kFormat},
        {"40010021", FileErr::kFormat},  // no line feed: not 9 characters
        {"40020021\n", FileErr::kModel},
        {"40010022\n", FileErr::kExtra},
        {"40010021\r\n000001AA\r\n", FileErr::kNone},
        // map revision: judged once, at the first data line
        {"40010021\n#MapRev=2\n000001AA\n", FileErr::kMapRev},
        {"40010021\n#MapRev= 2\n000001AA\n", FileErr::kMapRev},
        {"40010021\n000001AA\n#MapRev=2\n000101BB\n", FileErr::kNone},
        {"40010021\n000001AA\n", FileErr::kNone},
        {"40010021\n#MapRev=-7\n#MapRev=abc\n000001AA\n", FileErr::kNone},
        {"40010021\n#Comment MapRev=9\n000001AA\n", FileErr::kNone},  // value read at column 9
        {"40010021\n#MapRev=2\n", FileErr::kNone},  // no data line, nothing to judge
        // data lines
        {"40010021\n\n", FileErr::kFormat},
        {"40010021\n000001AA\n\n000101AA\n", FileErr::kFormat},
        {"40010021\n000000\n", FileErr::kFormat},
        {"40010021\n000002AA\n", FileErr::kFormat},
        {"40010021\n000001AAB\n", FileErr::kFormat},
        {"40010021\n000001GG\n", FileErr::kFormat},
        {"40010021\n 000001AA\n", FileErr::kFormat},
        {"40010021\n000001AA\r\r\n", FileErr::kFormat},
        {"40010021\n0000FF" + std::string(510, '0') + "\n", FileErr::kNone},
        {"40010021\n0000FF" + std::string(512, '0') + "\n", FileErr::kFormat},
        {"40010021\n0B8401aa\n", FileErr::kNone},
        {"40010021\n0B8502AABB\n", FileErr::kData},
        {"40010021\nFFFF01AA\n", FileErr::kData},
        {"40010021\n000001AA", FileErr::kNone},  // last line without line feed
        // physical line length: never split into two lines
        {"40010021\n" + longHeader + "\n000001AA\n", FileErr::kNone},
        {"40010021\n" + longHeader + "\r\n000001AA\n", FileErr::kNone},
        {"40010021\n" + longHeader + "c\n000001AA\n", FileErr::kFormat},
        // split after 767 characters, the rest would pass for a data line
        {"40010021\n" + longHeader + "c000001AA\n", FileErr::kFormat},
        {"40010021\n" + longHeader + "c", FileErr::kFormat},
        {"40010021\n#" + std::string(5000, '0') + "\n", FileErr::kFormat},
    };
    // For a success no box is shown. For a failure exactly one box shows that code's text, and the
    // image stays as Before() made it.
    for (const Case& c : cases) {
        prompt.shown.clear();
        // Only the first 60 characters are printed, since several cases run to thousands.
        EXPECT_EQ(Read(c.text), c.code) << c.text.substr(0, 60);
        if (c.code == FileErr::kNone) {
            EXPECT_TRUE(prompt.shown.empty());
        } else {
            ASSERT_EQ(prompt.shown.size(), 1u) << c.text.substr(0, 60);
            EXPECT_EQ(prompt.shown[0].text, test::FileErrorText(c.code));
            EXPECT_TRUE(image.Equals(Before())) << c.text.substr(0, 60);
        }
    }
}

// Later lines win: 0x11 is first set to 0xBB by the "001003" line and then to 0xFF by "001101".
// Lowercase hex, a "#" line between data lines and lines out of address order are all accepted.
TEST_F(RcfFileTest, DataLinesOverwriteInFileOrderWhereverTheyStand) {
    std::string text = std::string(kHead) +
                       "001003aabbcc\n"
                       "#between\n"
                       "000002DDEE\n"
                       "001101FF\n";
    ASSERT_EQ(Read(text), FileErr::kNone);
    cmcEeprom expected = Before();
    expected.SetByte(0x10, 0xAA);
    expected.SetByte(0x11, 0xFF);
    expected.SetByte(0x12, 0xCC);
    expected.SetByte(0x00, 0xDD);
    expected.SetByte(0x01, 0xEE);
    EXPECT_TRUE(image.Equals(expected));
}

TEST_F(RcfFileTest, AFailingLineUndoesEverythingReadBeforeIt) {
    // 64 good lines cover 0x000-0x3FF, then a bad line, then two more good lines; all 1024 bytes
    // already taken in must be rolled back.
    std::string text =
        std::string(kHead) + DataLines(0, 0x3FF, Zero) + "0400XX\n" + DataLines(0x400, 0x41F, Zero);
    EXPECT_EQ(Read(text), FileErr::kFormat);
    EXPECT_TRUE(image.Equals(Before()));
}

TEST_F(RcfFileTest, RevisionAndModelDefaultsWithoutHooks) {
    test::WriteFile(dir.Path("f.rcf"), "40010021\n#MapRev=0\n000001AA\n");
    image = Before();
    // With no prompt and no hooks, the reader falls back to the ids given by SetIds and rejects
    // every map revision.
    cmcRcfFile file(table, nullptr);
    file.SetImage(&image);
    file.SetIds(0x4001, 0x0021);
    // Without a revision hook no revision is known to be readable.
    EXPECT_EQ(file.ReadImage(dir.Path("f.rcf")), FileErr::kMapRev);
    EXPECT_EQ(file.GetMapRev(), 0);

    // Once the hook accepts every revision, the ids decide: 0x4001/0x0021 matches the file, a
    // second id of 0x0022 gives kExtra and a first id of 0x1234 gives kModel.
    file.SetMapRevCheck([](int32_t) { return true; });
    EXPECT_EQ(file.ReadImage(dir.Path("f.rcf")), FileErr::kNone);
    file.SetIds(0x4001, 0x0022);
    EXPECT_EQ(file.ReadImage(dir.Path("f.rcf")), FileErr::kExtra);
    file.SetIds(0x1234, 0x0021);
    EXPECT_EQ(file.ReadImage(dir.Path("f.rcf")), FileErr::kModel);
    // A hook that rejects without naming a code still rejects.
    file.SetModelCheck([](uint32_t, uint32_t, int&) { return false; });
    EXPECT_EQ(file.ReadImage(dir.Path("f.rcf")), FileErr::kModel);
}

TEST_F(RcfFileTest, CoverageAgainstTheSaveRange) {
    AddrRangeList list = rules::GetRangeList(rules::kRangeLoadCoverage);
    // Covers 0x0000-0x0B73, which is 0xB74 = 2932 bytes in 183 full lines and one 4-byte line.
    std::string complete = std::string(kHead) + DataLines(0, 0x0B73, Zero);
    struct Case {
        std::string text;
        int code;
    } cases[] = {
        {complete, FileErr::kNone},
        {std::string(kHead) + DataLines(0, 0x0B6F, Zero), FileErr::kCoverage},
        {std::string(kHead) + DataLines(0, 0x0B72, Zero), FileErr::kCoverage},
        {complete + "0B7401AA\n", FileErr::kData},
        {complete + DataLines(0x0B74, 0x0B84, Zero), FileErr::kData},
        {std::string(kHead), FileErr::kCoverage},
    };
    for (const Case& c : cases) {
        // Ending at 0x0B6F or 0x0B72 leaves bytes of the list uncovered, giving kCoverage. A byte
        // at 0x0B74 or beyond lies outside the list, giving kData. A file with no data lines
        // covers nothing.
        EXPECT_EQ(Read(c.text, &list), c.code) << c.text.size();
        // Coverage failures are rolled back just like format errors: the image differs from
        // Before() exactly when the code is kNone.
        EXPECT_EQ(image.Equals(Before()), c.code != FileErr::kNone);
    }
    // The same comparison after a read without a list.
    ASSERT_EQ(Read(complete + "0B7401AA\n"), FileErr::kNone);
    cmcRcfFile file(table, nullptr);
    file.SetImage(&image);
    file.SetMapRevCheck(rules::CheckMapRev);
    file.SetModelCheck(indImageFile::CheckFileModel);
    ASSERT_EQ(file.ReadImage(dir.Path("in.rcf")), FileErr::kNone);
    // Against the list the extra byte is still kData. The range 0-0x0B74 matches exactly, while
    // 0-0x0B75 leaves 0x0B75 uncovered. kAddrRangeEnd closes each inline list.
    EXPECT_EQ(file.CheckCoverage(list), FileErr::kData);
    EXPECT_EQ(file.CheckCoverage({{0, 0x0B74}, kAddrRangeEnd}), FileErr::kNone);
    EXPECT_EQ(file.CheckCoverage({{0, 0x0B75}, kAddrRangeEnd}), FileErr::kCoverage);
}

TEST_F(RcfFileTest, MissingFilesAndFoldersCannotBeOpened) {
    image = Before();
    cmcRcfFile file(table, &prompt);
    file.SetImage(&image);
    file.SetMapRevCheck(rules::CheckMapRev);
    // A missing file and a directory both give kFileOpen, with one box each; the first box holds
    // the text of code 1.
    EXPECT_EQ(file.ReadImage(dir.Path("absent.rcf")), FileErr::kFileOpen);
    EXPECT_EQ(file.ReadImage(dir.Root()), FileErr::kFileOpen);
    EXPECT_TRUE(image.Equals(Before()));
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text, test::FileErrorText(1));
}

TEST_F(RcfFileTest, ErrorBoxesForCodesOneToNineOnly) {
    cmcRcfFile file(table, &prompt);
    // Codes -1, 0 and 10 show nothing. Codes 1 to 9 each show one exclamation box with an OK
    // button, in code order.
    for (int code = -1; code <= 10; ++code) {
        file.ShowFileError(code);
    }
    ASSERT_EQ(prompt.shown.size(), 9u);
    for (int code = 1; code <= 9; ++code) {
        const test::ShownBox& box = prompt.shown[static_cast<size_t>(code - 1)];
        EXPECT_EQ(box.text, test::FileErrorText(code));
        EXPECT_EQ(box.caption, "Title");
        EXPECT_EQ(box.icon, cmcPrompt::Icon::Exclamation);
        EXPECT_EQ(box.buttons, cmcPrompt::Buttons::Ok);
    }
    // With a null prompt, ShowFileError has nowhere to show a box and must return quietly.
    cmcRcfFile silent(table, nullptr);
    silent.ShowFileError(6);
}

// tests/data/pattern.rcf holds byte (7a + 3) mod 256 at every address a of
// 0x0000-0x0B73, written out independently of this program.
TEST_F(RcfFileTest, WriterMatchesTheGoldenFileAndReadsItBack) {
    image = test::ImageOf(rules::kImageSize, [](int32_t a) { return a * 7 + 3; });
    cmcRcfFile writer(table, &prompt);
    writer.SetImage(&image);
    writer.SetIds(0x4001, 0x0021);
    writer.SetMapRev(1);
    // Range list 5 is written. The output must match the golden file exactly, and a good write
    // shows no box.
    ASSERT_EQ(writer.WriteImage(dir.Path("out.rcf"), rules::GetRangeList(5)), FileErr::kNone);
    std::string golden = test::ReadFile(MX_TEST_DATA "/pattern.rcf");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(test::ReadFile(dir.Path("out.rcf")), golden);
    EXPECT_TRUE(prompt.shown.empty());

    // This is a fresh image: bytes past 0x0B73 are expected to stay 0, so the read may touch only
    // addresses the file holds.
    cmcEeprom back;
    back.SetSize(rules::kImageSize);
    cmcRcfFile reader(table, &prompt);
    reader.SetImage(&back);
    reader.SetModelCheck(indImageFile::CheckFileModel);
    reader.SetMapRevCheck(rules::CheckMapRev);
    // List 6 judges the golden file's coverage; afterwards GetMapRev reports its "#MapRev=1"
    // header.
    AddrRangeList list = rules::GetRangeList(6);
    ASSERT_EQ(reader.ReadImage(MX_TEST_DATA "/pattern.rcf", &list), FileErr::kNone);
    EXPECT_EQ(reader.GetMapRev(), 1);
    for (int32_t a = 0; a < back.GetSize(); ++a) {
        ASSERT_EQ(back.GetByte(a), a <= 0x0B73 ? image.GetByte(a) : 0) << a;
    }
}

TEST_F(RcfFileTest, WriterSplitsAtSixteenByteBoundariesAndStopsAtTheEndPair) {
    image.SetSize(rules::kImageSize);
    image.SetByte(0x05, 0x5A);
    image.SetByte(0x14, 0x14);
    cmcRcfFile writer(table, nullptr);
    writer.SetImage(&image);
    writer.SetIds(0x1, 0xABCD);
    writer.SetMapRev(-3);
    // Traced: 0x05-0x14 is cut at the 16-byte boundary 0x10, giving 11 bytes from 0x05 and then 5
    // from 0x10. 0x20 is a single byte. The pair 0x0B84,0x0B84 is written as one byte and ends the
    // list, so the two pairs after it produce nothing. Ids print as four hex digits each and the
    // revision as signed decimal.
    AddrRangeList list = {
        {0x05, 0x14}, {0x20, 0x20}, {0x0B84, 0x0B84}, {0x0B80, 0x0B85}, {0x30, 0x3F}};
    ASSERT_EQ(writer.WriteImage(dir.Path("part.rcf"), list), FileErr::kNone);
    EXPECT_EQ(test::ReadFile(dir.Path("part.rcf")),
              "0001ABCD\r\n#Comment=\r\n#MapRev=-3\r\n"
              "00050B5A00000000000000000000\r\n"
              "0010050000000014\r\n"
              "00200100\r\n"
              "0B840100\r\n");
}

// Writing through a symlink replaces the file it points to. The link stays a link, the target
// keeps mode 0640, and only the two entries remain, so no temporary file is left behind.
TEST_F(RcfFileTest, SaveReplacesTheOldFileKeepingItsPermissions) {
    image.SetSize(rules::kImageSize);
    std::string path = dir.Path("doc.rcf");
    test::WriteFile(path, "old content");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::filesystem::create_symlink("doc.rcf", dir.Path("link.rcf"));
    cmcRcfFile writer(table, nullptr);
    writer.SetImage(&image);
    ASSERT_EQ(writer.WriteImage(dir.Path("link.rcf"), rules::GetRangeList(5)), FileErr::kNone);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.rcf")));
    // Without SetIds the identification line holds ids of zero.
    EXPECT_EQ(test::ReadFile(path).substr(0, 10), "00000000\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries().size(), 2u);
}

TEST_F(RcfFileTest, SaveThatCannotStartLeavesEverythingAsItWas) {
    image.SetSize(rules::kImageSize);
    std::filesystem::create_directory(dir.Path("folder.rcf"));
    test::WriteFile(dir.Path("folder.rcf/inside"), "kept");
    cmcRcfFile writer(table, &prompt);
    writer.SetImage(&image);
    AddrRangeList list = rules::GetRangeList(5);
    // A directory, a path under a missing folder and an empty path each fail with kFileOpen before
    // anything is written. The folder's content is kept, nothing new appears, and each failure
    // shows one box.
    EXPECT_EQ(writer.WriteImage(dir.Path("folder.rcf"), list), FileErr::kFileOpen);
    EXPECT_EQ(writer.WriteImage(dir.Path("missing/x.rcf"), list), FileErr::kFileOpen);
    EXPECT_EQ(writer.WriteImage("", list), FileErr::kFileOpen);
    EXPECT_EQ(test::ReadFile(dir.Path("folder.rcf/inside")), "kept");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folder.rcf"});
    ASSERT_EQ(prompt.shown.size(), 3u);
    EXPECT_EQ(prompt.shown[0].text, test::FileErrorText(1));
}

TEST_F(RcfFileTest, APipeIsWrittenAsItIsNeverReplaced) {
    image.SetSize(rules::kImageSize);
    std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is open first, so the write neither blocks nor hangs
    // the test should the pipe be replaced; the file fits in the pipe.
    int readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    cmcRcfFile writer(table, nullptr);
    writer.SetImage(&image);
    writer.SetIds(0x4001, 0x0021);
    writer.SetMapRev(1);
    // A FIFO is written in place: afterwards it is still a FIFO and no other entry appears.
    EXPECT_EQ(writer.WriteImage(fifo, rules::GetRangeList(5)), FileErr::kNone);
    std::string received(16384, '\0');
    ssize_t n = ::read(readEnd, received.data(), received.size());
    ::close(readEnd);
    // read returns -1 when the pipe holds nothing, so n is clamped to 0 before the resize.
    received.resize(n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_EQ(received.substr(0, 10), "40010021\r\n");
    // The header is 32 characters (10 + 11 + 11 with CRLF). Then come 183 full lines of 40
    // characters (6 head, 32 hex, 2 line end) for 2928 bytes, and one 16-character line for the
    // last 4 bytes, which is addresses 0x0000-0x0B73.
    EXPECT_EQ(received.size(), 32u + 183u * 40u + 16u);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(dir.Entries().size(), 1u);
}

// Runs in a child: the file size limit makes the write fail half-way, as a
// full disk would.
int WriteUnderSizeLimit(const std::string& path, cmcGTex& table) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, writing past 1000 bytes fails with an error instead of killing the
    // child. The limit is far short of the roughly 7 KB the whole range takes.
    struct rlimit limit = {1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    cmcEeprom image;
    image.SetSize(rules::kImageSize);
    cmcRcfFile writer(table, nullptr);
    writer.SetImage(&image);
    // The returned code becomes the child's exit status.
    return writer.WriteImage(path, rules::GetRangeList(5));
}

TEST_F(RcfFileTest, SaveThatFailsHalfWayKeepsTheOldFileAndNoTemporary) {
    std::string path = dir.Path("doc.rcf");
    std::string good = test::ReadFile(MX_TEST_DATA "/pattern.rcf");
    test::WriteFile(path, good);
    // EXPECT_EXIT runs this in a child process, and _Exit passes the code on unchanged; it must be
    // kFileAccess. Afterwards the old file must be intact and alone in the folder.
    EXPECT_EXIT(std::_Exit(WriteUnderSizeLimit(path, table)),
                ::testing::ExitedWithCode(FileErr::kFileAccess), "");
    EXPECT_EQ(test::ReadFile(path), good);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"doc.rcf"});
}

using RcfFileDeathTest = RcfFileTest;

TEST_F(RcfFileDeathTest, ReadingOrWritingWithoutAnImageIsFatal) {
    cmcRcfFile file(table, nullptr);
    // Reading or writing with no image ends the process with status 3 and a message naming the
    // method. The parentheses are escaped because the third argument is a regular expression.
    EXPECT_EXIT(file.ReadImage(dir.Path("x")), ::testing::ExitedWithCode(3),
                "No EEPROM image attached \\(ReadImage\\)");
    EXPECT_EXIT(file.WriteImage(dir.Path("x"), {}), ::testing::ExitedWithCode(3),
                "No EEPROM image attached \\(WriteImage\\)");
}
