/*
 * Checks how String reads its text as int, double and bool, and how it builds text from a printf
 * format. The number rules sit in a table, each row read in three ways.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "base/String.h"

namespace {

// The three readings are independent: "0.25" is 0 as an int but true, "YES" is true though both
// numbers are 0, and "1e3" is 1 as an int because that reading stops at the "e". Integers out of
// range stop at the limits of int.
struct NumberCase {
    const char* text;
    int asInt;
    double asDouble;
    bool asBool;
};

// The C library's rules: the longest valid prefix counts, anything else is 0.
const NumberCase kNumberCases[] = {
    {"", 0, 0.0, false},
    {"2.5", 2, 2.5, true},
    {"-7", -7, -7.0, true},
    {"  42abc", 42, 42.0, true},
    {"+3", 3, 3.0, true},
    {"abc", 0, 0.0, false},
    {"0", 0, 0.0, false},
    {"0.25", 0, 0.25, true},
    {"1e3", 1, 1000.0, true},
    {"99999999999", 2147483647, 99999999999.0, true},
    {"-99999999999", -2147483647 - 1, -99999999999.0, true},
    {"true", 0, 0.0, true},
    {"false", 0, 0.0, false},
    {"YES", 0, 0.0, true},
};

TEST(StringTest, ReadsNumbersWithCLibraryRules)
{
    engine::AutoreleasePool pool;
    for (const auto& c : kNumberCases) {
        const auto* text = engine::String::create(c.text);
        EXPECT_EQ(text->intValue(), c.asInt) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(text->doubleValue(), c.asDouble) << '"' << c.text << '"';
        EXPECT_EQ(text->boolValue(), c.asBool) << '"' << c.text << '"';
    }
}

TEST(StringTest, FormatsLikePrintf)
{
    engine::AutoreleasePool pool;
    EXPECT_EQ(engine::String::createWithFormat("lineEmblem_%d", 12)->getText(), "lineEmblem_12");
    // 2000 characters show that long output is not cut to a small fixed buffer.
    EXPECT_EQ(engine::String::createWithFormat("%s", std::string(2000, 'x').c_str())->length(), 2000u);
}

}  // namespace
