// The fleet's radios file and log.
#include <gtest/gtest.h>

#include <string>

#include "FakeDocHost.h"
#include "TestSupport.h"
#include "files/indFleetLog.h"
#include "files/indFleetRadios.h"

namespace {

// The same text must parse alike whether it comes as UTF-8 behind a mark or as code page 932, and
// both give values in the test::Sjis form. The quoted header gives the index in its brackets, 62.
TEST(indFleetRadiosTest, ReadsCodePage932AndUtf8WithAMark) {
    const std::string utf8 =
        "CL_DigCall_SelfName,\"CL_GrpList_Name[62]\"\r\n"
        "\"無線,1\",\"say \"\"hi\"\"\"\n"
        "\r\n"  // a blank line is no radio
        "二号,\n";
    for (const std::string& bytes : {"\xEF\xBB\xBF" + utf8, test::Sjis(utf8)}) {
        indFleetRadios radios;
        ASSERT_EQ(radios.Parse(bytes), "");
        ASSERT_EQ(radios.Columns().size(), 2u);
        EXPECT_EQ(radios.Columns()[1].Cell().index, 62);
        ASSERT_EQ(radios.Rows().size(), 2u);
        EXPECT_EQ(radios.Rows()[0].values[0], test::Sjis("無線,1"));
        EXPECT_EQ(radios.Rows()[0].values[1], "say \"hi\"");
        EXPECT_EQ(radios.Rows()[1].number, 3);
        EXPECT_EQ(radios.EditsOf(radios.Rows()[1]).size(), 1u) << "an empty field edits nothing";
    }
}

// UTF-8 is what this system's editors and printf write: without a mark it
// must not be taken for code page 932 and programmed as other characters.
TEST(indFleetRadiosTest, ReadsUtf8WithoutAMarkAsUtf8) {
    indFleetRadios radios;
    ASSERT_EQ(radios.Parse("CL_DigCall_SelfName\r\n無線一号\r\nｱｲｳ\r\n"), "");
    ASSERT_EQ(radios.Rows().size(), 2u);
    EXPECT_EQ(radios.Rows()[0].values[0], test::Sjis("無線一号"));
    EXPECT_EQ(radios.Rows()[1].values[0], test::Sjis("ｱｲｳ"));
}

// Rows and columns are counted from 1 after the header; a fault in the header line is reported as
// a header column.
TEST(indFleetRadiosTest, RefusesTextInNeitherEncodingWithItsRowAndColumn) {
    struct Case {
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        // A lone lead byte at the end: neither UTF-8 nor code page 932.
        {"CL_DigCall_SelfName,CL_DigCall_TxMyName\r\nA,ON\r\nB\x82,ON\r\n",
         "row 2, column 1: the text is neither UTF-8 nor code page 932"},
        {"CL_DigCall_SelfName\r\n\xFF\xFE\r\n",
         "row 1, column 1: the text is neither UTF-8 nor code page 932"},
        {"\x7F" "ELF\x02\x01\x01\x00\r\n", "header column 1: a control character: the file is not a text file"},
        {"CL_DigCall_SelfName\r\ncafé\r\n", "row 1, column 1: 'café' holds a character the radio cannot hold"},
    };
    for (const Case& c : cases) {
        indFleetRadios radios;
        EXPECT_EQ(radios.Parse(c.bytes), c.error);
    }
}

// Each must fail: an empty file, an unknown column, a header cell this file does not accept, a row
// with more fields than the header, and marked UTF-8 whose character has no code page 932 form.
TEST(indFleetRadiosTest, RefusesWhatCannotBeARadiosFile) {
    const char* bad[] = {
        "",
        "CL_Nonsense\r\nA\r\n",
        "CL_IndvList_Name[30]\r\nA\r\n",
        "CL_DigCall_SelfName\r\nA,B\r\n",
        "\xEF\xBB\xBF"
        "CL_DigCall_SelfName\r\n\xC3\xA9\r\n",  // no code page 932 for it
    };
    for (const char* bytes : bad) {
        indFleetRadios radios;
        EXPECT_NE(radios.Parse(bytes), "") << bytes;
    }
}

// Entries written through one log must be read back by a fresh log opened on the same path. Only a
// row whose result is kVerified counts as verified.
TEST(indFleetLogTest, RowsVerifiedInTheLogStayVerifiedAcrossRuns) {
    test::TempDir dir;
    const std::string path = dir.Path("log.csv");
    {
        indFleetLog log;
        ASSERT_TRUE(log.Open(path));
        indFleetLog::Entry e;
        e.row = 1;
        e.result = indFleetLog::kVerified;
        EXPECT_EQ(log.Append(e), 0);
        e.row = 2;
        e.result = "differs";
        e.model = test::Sjis("機種,\"A\"");
        EXPECT_EQ(log.Append(e), 0);
    }
    indFleetLog again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_TRUE(again.IsVerified(1));
    EXPECT_FALSE(again.IsVerified(2));
    // A model holding a comma and quotes is written as one quoted field with its quotes doubled.
    EXPECT_NE(test::ReadFile(path).find("\"機種,\"\"A\"\"\""), std::string::npos);
    EXPECT_EQ(dir.Entries().size(), 1u) << "no temporary left beside the log";
    test::WriteFile(dir.Path("other.csv"), "a,b\r\n");
    // Open refuses a CSV file that is not such a log.
    EXPECT_FALSE(indFleetLog().Open(dir.Path("other.csv")));
}

}  // namespace
