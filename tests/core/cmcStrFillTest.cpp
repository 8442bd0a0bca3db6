#include <gtest/gtest.h>

#include "util/cmcStr.h"

namespace {

struct FillCase {
    const char* text;
    std::vector<std::string> values;
    const char* expected;
};

class cmcStrFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(cmcStrFillTest, FillsPlacesInOrder) {
    const FillCase& c = GetParam();
    EXPECT_EQ(cmcStr::Fill(c.text, c.values), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, cmcStrFillTest,
    testing::Values(FillCase{"COM %d: %s", {"33", "FT232R"}, "COM 33: FT232R"},
                    // A table line with more places than values: the rest stay empty.
                    FillCase{"%s and %s and %d", {"a"}, "a and  and "},
                    FillCase{"100%% %s", {"done"}, "100% done"},
                    // Other conversions and a lone "%" at the end are text.
                    FillCase{"%x %", {"unused"}, "%x %"},
                    // A value holding "%s" is not filled again.
                    FillCase{"%s %s", {"%s", "b"}, "%s b"}));

}  // namespace
