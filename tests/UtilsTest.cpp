#include <gtest/gtest.h>

#include <set>

#include "base/RandomSource.h"
#include "Utils.h"

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

// An empty piece is kept at the start or in the middle, but one empty piece after the last
// separator is dropped: \"a__\" would be a, empty, empty and yields a, empty.
const SplitCase kSplitCases[] = {
    {"", {}},
    {"120_340", {"120", "340"}},
    {"120", {"120"}},
    {"a__b", {"a", "", "b"}},
    {"a_", {"a"}},
    {"_a", {"", "a"}},
    {"_", {""}},
    {"a__", {"a", ""}},
};

TEST(UtilsTest, SplitKeepsInnerEmptyPiecesButNoTrailingOne)
{
    for (const auto& c : kSplitCases) {
        EXPECT_EQ(Utils::splitString(c.text, '_'), c.pieces) << '"' << c.text << '"';
        std::vector<std::string> out = {"kept"};
        // This form appends to the vector it is given, so the earlier element must survive in
        // front.
        Utils::split(c.text, '_', out);
        EXPECT_EQ(out.size(), c.pieces.size() + 1) << '"' << c.text << '"';
        EXPECT_EQ(out.front(), "kept");
    }
}

TEST(UtilsTest, GetRandomStaysInRangeAndRepeatsUnderASeed)
{
    auto* random = engine::RandomSource::getInstance();
    const struct {
        int lo, hi;
    } ranges[] = {{0, 0}, {1, 6}, {-3, 3}, {0, 99}, {-2147483647 - 1, 2147483647}};
    for (const auto& r : ranges) {
        for (int i = 0; i < 500; ++i) {
            const int value = Utils::getRandom(r.lo, r.hi);
            EXPECT_GE(value, r.lo);
            EXPECT_LE(value, r.hi);
        }
    }
    EXPECT_EQ(Utils::getRandom(5, 4), 5);

    random->seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Utils::getRandom(0, 1000));
    random->seed(42);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(Utils::getRandom(0, 1000));
    random->clearSeed();
    EXPECT_EQ(first, second);

    std::set<int> seen;
    for (int i = 0; i < 600; ++i) seen.insert(Utils::getRandom(1, 6));
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
