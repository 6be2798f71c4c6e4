/*
 * Tests the helpers for splitting text, drawing random numbers and placing nodes, mostly from
 * tables of cases with worked results. RandomSource and Director are singletons whose seed and
 * window size outlast a test, so tests that set them destroy them at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/AutoreleasePool.h"
#include "base/RandomSource.h"
#include "data/Utils.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

// A separator closes the piece before it, and a last piece is added only if text is left. In "a__"
// the first closes "a", the second an empty piece, and nothing follows.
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
        // split appends to the vector it is given, so "a__b" makes four elements with "kept" still
        // in front.
        std::vector<std::string> out = {"kept"};
        Utils::split(c.text, '_', out);
        EXPECT_EQ(out.size(), c.pieces.size() + 1) << '"' << c.text << '"';
        EXPECT_EQ(out.front(), "kept");
    }
}

TEST(UtilsTest, GetRandomStaysInRangeAndRepeatsUnderASeed)
{
    auto* random = engine::RandomSource::getInstance();
    // The last range is all of int: its width of 4294967295 does not fit an int, so getRandom must
    // not subtract the bounds as ints.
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
    // With the bounds the wrong way round the lower argument, 5, comes back.
    EXPECT_EQ(Utils::getRandom(5, 4), 5);

    random->seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Utils::getRandom(0, 1000));
    random->seed(42);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(Utils::getRandom(0, 1000));
    engine::RandomSource::destroyInstance();
    EXPECT_EQ(first, second);

    std::set<int> seen;
    // The chance that 600 fair draws miss one of six values is far below one in a billion, so this
    // does not fail by luck.
    for (int i = 0; i < 600; ++i) seen.insert(Utils::getRandom(1, 6));
    EXPECT_EQ(seen.size(), 6u);
}

struct PositionCase {
    float anchorX, anchorY, width, height;
    float x, y;
    float expectedX, expectedY;
};

// Parent 400 high; the node is placed by its top-left corner, y downward.
const PositionCase kPositionCases[] = {
    {0.5f, 0.5f, 100, 50, 10, 20, 60, 355},
    {0, 0, 100, 50, 10, 20, 10, 380},
    {1, 1, 100, 50, 0, 0, 100, 350},
    {0.5f, 0.5f, 33, 33, 0, 0, 16, 383},
    {0.5f, 0.5f, 101, 51, 5.5f, 2.5f, 55.5f, 371.5f},
};

TEST(UtilsTest, SetPositionNativeMeasuresFromTheParentsTopLeft)
{
    engine::AutoreleasePool pool;
    engine::Node* parent = engine::Node::create();
    parent->setContentSize({800, 400});
    for (const auto& c : kPositionCases) {
        engine::Node* node = engine::Node::create();
        node->setAnchorPoint({c.anchorX, c.anchorY});
        node->setContentSize({c.width, c.height});
        parent->addChild(node);
        // x gains width times anchorX, rounded down; y is the parent's height less y and less
        // height times anchorY, rounded up. In the last row that is 5.5 + 50 = 55.5 and 400 - 2.5
        // - 26 = 371.5.
        Utils::setPositionNative(node, {c.x, c.y});
        EXPECT_FLOAT_EQ(node->getPosition().x, c.expectedX);
        EXPECT_FLOAT_EQ(node->getPosition().y, c.expectedY);
    }
    engine::Director::destroyInstance();
    engine::Director::getInstance()->setWindowSize({1024, 768});
    engine::Node* orphan = engine::Node::create();
    orphan->setContentSize({10, 10});
    orphan->setAnchorPoint({0, 0});
    // Without a parent the window's height counts: 768 - 2 = 766.
    Utils::setPositionNative(orphan, {1, 2});
    EXPECT_FLOAT_EQ(orphan->getPosition().y, 766);
    engine::Director::destroyInstance();
}

TEST(UtilsTest, SpanWindowWidthStretchesNarrowPicturesFromTheLeftEdge)
{
    const struct {
        float window, width, anchorX;
        float expectedScaleX, expectedX;
    } cases[] = {
        {2560, 1920, 0.5f, 2560.0f / 1920, 1280},  // a 16:9 banner on 64:27
        {2560, 1920, 0.0f, 2560.0f / 1920, 0},
        {1280, 1366, 0.5f, 1, 683},                // wider than the window: as it was
        {1280, 1280, 0.5f, 1, 640},
    };
    for (const auto& c : cases) {
        engine::Director::getInstance()->setWindowSize({c.window, 720});
        engine::Node* node = engine::Node::create();
        node->setContentSize({c.width, 90});
        node->setAnchorPoint({c.anchorX, 0.5f});
        // Puts the left edge at 0. Stretching 1920 to 2560 must move a centred anchor from 960 to
        // 1280 to keep it there.
        node->setPosition(c.anchorX * c.width, 675);
        Utils::spanWindowWidth(node);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.expectedScaleX) << c.width;
        EXPECT_FLOAT_EQ(node->getPosition().x, c.expectedX) << c.width;
        EXPECT_FLOAT_EQ(node->getPosition().y, 675) << c.width;
    }
    engine::Director::destroyInstance();
}

}  // namespace

TEST(UtilsTest, QueuedValuesComeFirstThenTheSeededSequence)
{
    auto* random = engine::RandomSource::getInstance();
    random->seed(5);
    const int unqueued = Utils::getRandom(0, 1000);
    random->seed(5);
    // A queued value beyond the range wraps by its 1001 possible values, so 1004 gives 3.
    random->queueValues({7, 1001 + 3});
    EXPECT_EQ(Utils::getRandom(0, 1000), 7);
    EXPECT_EQ(Utils::getRandom(0, 1000), 3);
    EXPECT_EQ(random->queuedCount(), 0u);
    // Queued draws use up nothing of the seeded sequence, so its first value is still to come.
    EXPECT_EQ(Utils::getRandom(0, 1000), unqueued);
    engine::RandomSource::destroyInstance();
}
