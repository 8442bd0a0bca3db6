/*
 * Checks the model rules against images of rules::kImageSize: the address ranges each selector
 * yields, where a walk over a range list stops, which model, extra and map-revision values are
 * accepted, the model code a loaded image must hold, and what AfterLoad and BeforeSave change.
 * Pattern fills an image with values that vary by address, so a stray write shows.
 * ExpectGroupsFixed checks the 63 group records and their bitmap. InGroupRecordOrBitmap then lets
 * every other byte be compared with an untouched copy.
 */
#include "model/indModelRules.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

#include "files/FileErr.h"
#include "files/indImageFile.h"
#include "model/cmcEeprom.h"

namespace rules = indModelRules;

namespace {

// Each address a gets a * 13 + 5, so neighbouring bytes differ and a shifted or stray write is
// caught by the byte-for-byte comparisons.
cmcEeprom Pattern() {
    return test::ImageOf(rules::kImageSize, [](int32_t a) { return a * 13 + 5; });
}

// 63 records of 16 bytes start at 0x05F8 and end before 0x09E8; the bitmap is the 8 bytes 0x0B7B
// to 0x0B82, one bit per group.
bool InGroupRecordOrBitmap(int32_t a) {
    return (a >= 0x05F8 && a < 0x05F8 + 63 * 16) || (a >= 0x0B7B && a <= 0x0B82);
}

// Every group valid, stored with ID i + 1, its name terminated and bit 7 of
// byte 13 as it was; the unused 64th bitmap bit and all other bytes as before.
void ExpectGroupsFixed(const cmcEeprom& image, const cmcEeprom& before) {
    for (int32_t i = 0; i < 63; ++i) {
        int32_t rec = 0x05F8 + 16 * i;
        uint8_t oldId = before.GetByte(rec + 13);
        // Bit 7 is kept, bits 1 to 6 hold the ID i + 1 (1 to 63 fits in six bits) and bit 0 marks
        // the group valid; group 0 with an old byte 0x9A expects 0x80 | 2 | 1 = 0x83.
        EXPECT_EQ(image.GetByte(rec + 13), (oldId & 0x80) | ((i + 1) << 1) | 1) << "group " << i;
        EXPECT_EQ(image.GetByte(rec + 12), 0) << "group " << i;
        // Bytes 1 to 10 are not checked here and are also left out of the callers' whole-image
        // comparison.
        for (int32_t k : {0, 11, 14, 15}) {
            EXPECT_EQ(image.GetByte(rec + k), before.GetByte(rec + k)) << "group " << i;
        }
    }
    // Seven full bytes give 56 groups; the last byte's bits 1 to 7 give the other 7, for 63.
    for (int32_t a = 0x0B7B; a < 0x0B82; ++a) {
        EXPECT_EQ(image.GetByte(a), 0xFF) << a;
    }
    EXPECT_EQ(image.GetByte(0x0B82), before.GetByte(0x0B82) | 0xFE);
}

}  // namespace

// Every selector yields two pairs, the second {1, 0} with first above last ending the list; -1 and
// 5 to 7 give the same list as 0.
TEST(indModelRulesTest, RangeListsBySelector) {
    struct Case {
        int selector;
        int32_t first, last;
    } cases[] = {{0, 0x0000, 0x0B73}, {1, 0x02BC, 0x0B73}, {2, 0x02BC, 0x0B6F},
                 {3, 0x09EC, 0x0B73}, {4, 0x09EC, 0x0B73}, {5, 0x0000, 0x0B73},
                 {6, 0x0000, 0x0B73}, {7, 0x0000, 0x0B73}, {-1, 0x0000, 0x0B73}};
    for (const Case& c : cases) {
        AddrRangeList list = rules::GetRangeList(c.selector);
        ASSERT_EQ(list.size(), 2u) << c.selector;
        EXPECT_EQ(list[0].first, c.first) << c.selector;
        EXPECT_EQ(list[0].last, c.last) << c.selector;
        EXPECT_EQ(list[1].first, 1) << c.selector;
        EXPECT_EQ(list[1].last, 0) << c.selector;
    }
}

// With an image of 100 bytes, a pair counts only if it starts at 0 or more, has first not above
// last and ends below 100; {5, 100} fails because 100 is past the last byte, and {4, 4} is a valid
// one-byte range.
TEST(indModelRulesTest, RangeWalkStopsAtTheFirstInvalidPair) {
    struct Case {
        AddrRangeList list;
        size_t visited;
    } cases[] = {
        {{{0, 9}, {20, 20}, {1, 0}, {30, 40}}, 2},
        {{{0, 9}, {5, 100}}, 1},  // reaches outside a 100-byte image
        {{{-1, 3}, {0, 9}}, 0},   // starts outside
        {{{0, 9}, {10, 19}}, 2},  // no closing pair: the vector's end
        {{{4, 4}}, 1},
    };
    for (const Case& c : cases) {
        size_t visited = 0;
        ForEachValidRange(c.list, 100, [&](const AddrRange&) { ++visited; });
        EXPECT_EQ(visited, c.visited);
    }
}

// Only model 0x4001 with extra 0x0021 passes, leaving result at 0; when both are wrong the model
// is reported, so the model is checked first.
TEST(indModelRulesTest, FileModelCheck) {
    struct Case {
        uint32_t model, extra;
        bool accepted;
        int result;
    } cases[] = {{0x4001, 0x0021, true, 0},
                 {0x4002, 0x0021, false, FileErr::kModel},
                 {0x4001, 0x0022, false, FileErr::kExtra},
                 {0x4002, 0x0022, false, FileErr::kModel},
                 {0x4001, 0x0000, false, FileErr::kExtra}};
    for (const Case& c : cases) {
        int result = 0;
        EXPECT_EQ(indImageFile::CheckFileModel(c.model, c.extra, result), c.accepted) << c.model;
        EXPECT_EQ(result, c.result) << c.model << "/" << c.extra;
    }
    EXPECT_TRUE(rules::CheckMapRev(-1));
    EXPECT_TRUE(rules::CheckMapRev(1));
    EXPECT_FALSE(rules::CheckMapRev(2));
}

// The model code 0x4001 must be stored low byte first, 0x01 then 0x40; the big-endian order and an
// empty image are both rejected.
TEST(indModelRulesTest, LoadedImageNeedsTheModelCodeLittleEndian) {
    cmcEeprom image;
    image.SetSize(rules::kImageSize);
    EXPECT_FALSE(rules::CheckLoadedImage(image));
    image.SetByte(0x00B8, 0x40);
    image.SetByte(0x00B9, 0x01);
    EXPECT_FALSE(rules::CheckLoadedImage(image));
    image.SetByte(0x00B8, 0x01);
    image.SetByte(0x00B9, 0x40);
    EXPECT_TRUE(rules::CheckLoadedImage(image));
    EXPECT_FALSE(rules::CheckLoadedImage(cmcEeprom()));
}

TEST(indModelRulesTest, AfterLoadMarksEveryGroupValidAndChangesNothingElse) {
    cmcEeprom image = Pattern();
    cmcEeprom before = Pattern();
    rules::AfterLoad(image);
    ExpectGroupsFixed(image, before);
    for (int32_t a = 0; a < image.GetSize(); ++a) {
        if (!InGroupRecordOrBitmap(a)) {
            ASSERT_EQ(image.GetByte(a), before.GetByte(a)) << a;
        }
    }
}

// Besides the group fixes, BeforeSave writes the model code low byte first and sets 0x0314 to
// 0xFF; the loop below excludes exactly those three addresses.
TEST(indModelRulesTest, BeforeSaveAddsModelCodeAndPermissions) {
    cmcEeprom image = Pattern();
    cmcEeprom before = Pattern();
    rules::BeforeSave(image);
    EXPECT_EQ(image.GetByte(0x00B8), 0x01);
    EXPECT_EQ(image.GetByte(0x00B9), 0x40);
    EXPECT_EQ(image.GetByte(0x0314), 0xFF);
    ExpectGroupsFixed(image, before);
    for (int32_t a = 0; a < image.GetSize(); ++a) {
        if (!InGroupRecordOrBitmap(a) && a != 0x00B8 && a != 0x00B9 && a != 0x0314) {
            ASSERT_EQ(image.GetByte(a), before.GetByte(a)) << a;
        }
    }
}
