/*
 * Tests nodes in two settings. Bare nodes serve for geometry, child order and tags, which need no
 * frames. The other tests put nodes into the fixture's running scene and step it at 60 frames a
 * second, to see when actions, timers and hooks run, wait or stop. Their expected values are frame
 * counts turned into distance, less one step, since an action spends its first step at time 0.
 * Frames drain the pool, so a node taken out of its parent is retained until it has a new one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actions/MoveBy.h"
#include "base/Create.h"
#include "input/Touch.h"
#include "scene/Node.h"
#include "scene/RenderQueue.h"
#include "scene/SceneTestFixture.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

#include <SDL.h>

using namespace engine;

namespace {

// The tolerance absorbs the rounding that scaling and rotation bring into float coordinates.
void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

TEST(NodeGeometryTest, BoundingBoxInParentSpace)
{
    struct Case {
        // Position and box are in the parent's space, the size is the one before scaling, and
        // rotation is in degrees, clockwise.
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        Rect box;
    };
    // Without rotation the box starts at position minus anchor times scaled size. The second case
    // gives 100 - 0.5 * 100 = 50 and 200 - 0.5 * 50 = 175; with an x scale of 2 the width is 200
    // and the left edge 100 - 0.5 * 200 = 0. At 45 degrees a 10 x 10 square reaches half its
    // diagonal, 7.0711, each way from its centre.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {100, 50}, 1, 1, 0, {0, 0, 100, 50}},
        {{100, 200}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {50, 175, 100, 50}},
        {{100, 200}, {0.5f, 0}, {40, 80}, 1, 1, 0, {80, 200, 40, 80}},
        {{10, 10}, {1, 1}, {20, 30}, 1, 1, 0, {-10, -20, 20, 30}},
        {{100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 1, 0, {0, 75, 200, 50}},
        // A negative x scale mirrors about the anchor: the box stays put.
        {{100, 100}, {0.5f, 0}, {40, 80}, -1, 1, 0, {80, 100, 40, 80}},
        {{100, 100}, {0, 0}, {40, 80}, -1, 1, 0, {60, 100, 40, 80}},
        // 90 degrees clockwise about the bottom left corner: x runs down.
        {{0, 0}, {0, 0}, {100, 50}, 1, 1, 90, {0, -100, 50, 100}},
        {{50, 50}, {0.5f, 0.5f}, {100, 50}, 1, 1, 90, {25, 0, 50, 100}},
        {{0, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 45, {-7.0711f, -7.0711f, 14.1421f, 14.1421f}},
        {{0, 0}, {0, 0}, {10, 20}, 0.5f, 3, 180, {-5, -60, 5, 60}},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        // A failure inside expectRect points at the same helper lines for every case, so the trace
        // says which case it was.
        SCOPED_TRACE(testing::Message() << "case at " << c.position.x << "," << c.position.y << " rot "
                                        << c.rotation << " scale " << c.scaleX);
        expectRect(node->getBoundingBox(), c.box);
    }
}

TEST(NodeGeometryTest, ConvertsBetweenNodeAndWorldSpace)
{
    Node* outer = Node::create();
    outer->setPosition(100, 50);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setContentSize({10, 10});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(20, 30);
    inner->setRotation(90);
    outer->addChild(inner);

    // inner's (0,0) is 5 left and 5 below its anchor; turned clockwise that
    // is 5 left and 5 above, then doubled by outer.
    const Vec2 world = inner->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 100 + 2 * (20 - 5), 1e-4);
    EXPECT_NEAR(world.y, 50 + 2 * (30 + 5), 1e-4);
    // The way back has to undo both nodes' transforms and end at the starting point.
    const Vec2 back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // Outer alone: (140 - 100) / 2 = 20 and (110 - 50) / 2 = 30, which is where inner's anchor
    // sits.
    EXPECT_NEAR(outer->convertToNodeSpace({140, 110}).x, 20, 1e-4);
    EXPECT_NEAR(outer->convertToNodeSpace({140, 110}).y, 30, 1e-4);
    // A touch made at the same world point must land on the same node point as the plain
    // conversion.
    const Vec2 touched = inner->convertTouchToNodeSpace(Touch::create(world));
    EXPECT_NEAR(touched.x, 0, 1e-4);
    EXPECT_NEAR(touched.y, 0, 1e-4);
}

TEST(NodeTreeTest, ZOrderKeepsArrivalOrderForTies)
{
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    // Lowest z first: d at -1, b at 0, then a and c, which share 1 and keep the order in which
    // they were added.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, b, a, c}));

    // A reordered child goes behind the others of its new z.
    parent->reorderChild(a, 1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, b, c, a}));
    // Setting z on the child itself also rearranges the parent's list: c joins d at -1, behind it.
    c->setZOrder(-1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, c, b, a}));
    EXPECT_EQ(c->getZOrder(), -1);
}

TEST(NodeTreeTest, TagsAndRemoval)
{
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 0, 3);
    // Tags need not be unique. Lookup and removal by tag both take the first match, so one removal
    // uncovers the second child.
    parent->addChild(second, 0, 3);
    EXPECT_EQ(parent->getChildByTag(3), first);
    EXPECT_EQ(parent->getChildByTag(Node::invalidTag), nullptr);
    parent->removeChildByTag(3);
    EXPECT_EQ(parent->getChildByTag(3), second);
    EXPECT_EQ(first->getParent(), nullptr);

    // A node has one parent: adding it elsewhere first needs a removal.
    Node* other = Node::create();
    // The call changes nothing: second stays with its first parent and other remains empty.
    other->addChild(second);
    EXPECT_EQ(second->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

class NodeRunningTest : public scenetest::SceneTestFixture {};

TEST_F(NodeRunningTest, MovedWithoutCleanupKeepsItsActions)
{
    Node* platform = Node::create();
    Node* train = Node::create();
    scene->addChild(platform);
    scene->addChild(train);
    Node* walker = Node::create();
    platform->addChild(walker);
    walker->runAction(MoveBy::create(1, {60, 0}));
    // At 60 units a second each frame moves 1 unit, so 31 steps, the first at t = 0, give 30.
    frames(31);  // the first step shows t = 0
    EXPECT_NEAR(walker->getPosition().x, 30, 1e-3);

    // Between the removal and the new addChild no parent holds the walker, so the test does.
    walker->retain();
    walker->removeFromParent(false);
    train->addChild(walker);
    walker->release();
    EXPECT_EQ(walker->getRunningActionCount(), 1u);
    // No frame ran during the move, so the action goes on from 30 and these 30 steps finish it.
    frames(30);
    EXPECT_FLOAT_EQ(walker->getPosition().x, 60);
}

TEST_F(NodeRunningTest, RemovedWithCleanupStopsItsActions)
{
    Node* walker = Node::create();
    scene->addChild(walker);
    walker->runAction(MoveBy::create(1, {60, 0}));
    walker->retain();
    // Cleanup discards the action for good: adding the walker to the scene again does not bring it
    // back, and it stays at 0.
    walker->removeFromParent(true);
    EXPECT_EQ(walker->getRunningActionCount(), 0u);
    scene->addChild(walker);
    walker->release();
    frames(30);
    EXPECT_EQ(walker->getPosition().x, 0);
}

TEST_F(NodeRunningTest, ActionsWaitWhileOutOfTheRunningScene)
{
    Node* loose = Node::create();
    // The frames below drain the pool, and the node has no parent to hold it.
    loose->retain();
    loose->runAction(MoveBy::create(0.5f, {10, 0}));
    // 40 frames are 0.67 s, longer than the 0.5 s action, so a position of 0 means the action has
    // not started. The same number of frames is enough once the node is in the scene.
    frames(40);
    EXPECT_EQ(loose->getPosition().x, 0);
    scene->addChild(loose);
    loose->release();
    frames(40);
    EXPECT_FLOAT_EQ(loose->getPosition().x, 10);
}

// Keeps the per-frame update and the timed callback in separate counts, so each kind of scheduled
// work can be checked by itself.
struct Ticker : Node {
    int updates = 0;
    int ticks = 0;
    void update(float) override { ++updates; }
    void tick(float) { ++ticks; }
};

TEST_F(NodeRunningTest, PauseHoldsActionsAndScheduledWorkOfThatNodeOnly)
{
    auto* ticker = createObject<Ticker>();
    Node* child = Node::create();
    ticker->addChild(child);
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    ticker->schedule(selector(&Ticker::tick), 0.1f);
    ticker->runAction(MoveBy::create(1, {60, 0}));
    child->runAction(MoveBy::create(1, {60, 0}));

    ticker->pause();
    frames(30);
    EXPECT_EQ(ticker->updates, 0);
    EXPECT_EQ(ticker->ticks, 0);
    EXPECT_EQ(ticker->getPosition().x, 0);
    // The child's own action goes on although its parent is paused: a pause does not reach down
    // the tree.
    EXPECT_GT(child->getPosition().x, 0);

    // Pausing survives leaving and re-entering the scene.
    ticker->retain();
    // Removing without cleanup keeps the action and the scheduled work, so a count of 0 below is
    // due to the pause and not to lost entries.
    ticker->removeFromParent(false);
    scene->addChild(ticker);
    ticker->release();
    frames(30);
    EXPECT_EQ(ticker->updates, 0);

    ticker->resume();
    frames(30);
    // Time spent paused does not count. The 30 frames after resume give 30 updates, 0.5 / 0.1 = 5
    // ticks and 29 units of movement.
    EXPECT_EQ(ticker->updates, 30);
    EXPECT_EQ(ticker->ticks, 5);
    EXPECT_NEAR(ticker->getPosition().x, 29, 1e-3);  // the first step shows t = 0
}

// The base hook runs before the entry is logged, and it passes the call on to the children, so a
// child's entry comes before its parent's. `log` must be set before the node enters a running
// scene.
struct HookRecorder : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override
    {
        Node::onEnter();
        log->push_back(name + " enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Node::onEnterTransitionDidFinish();
        log->push_back(name + " finished");
    }
    void onExit() override
    {
        Node::onExit();
        log->push_back(name + " exit");
    }
};

TEST_F(NodeRunningTest, HooksReachTheWholeSubtree)
{
    std::vector<std::string> log;
    auto* parent = createObject<HookRecorder>();
    auto* child = createObject<HookRecorder>();
    parent->log = child->log = &log;
    parent->name = "parent";
    child->name = "child";
    parent->addChild(child);
    // The parent is not running yet, so adding a child to it calls no hooks.
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    // The scene is past its own transition, so both hooks arrive within this one addChild, and the
    // whole subtree enters before any node is told it finished.
    EXPECT_EQ(log,
              (std::vector<std::string>{"child enter", "parent enter", "child finished", "parent finished"}));
    EXPECT_TRUE(child->isRunning());
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"child exit", "parent exit"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeRunningTest, OpacityAndColourStayWithTheirNode)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    Texture* texture = Texture::create(surface, "");
    Sprite* parent = Sprite::createWithTexture(texture);
    Sprite* child = Sprite::createWithTexture(texture);
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(0);
    parent->setColor({10, 20, 30});

    RenderQueue queue;
    Director::getInstance()->visit(queue);
    // Opacity 0 does not drop the parent's quad: it is queued with alpha 0, ahead of the child's,
    // which keeps its full white.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.getQuads()[0].color, (Color4B{10, 20, 30, 0}));
    EXPECT_EQ(queue.getQuads()[1].color, (Color4B{255, 255, 255, 255}));

    // An invisible parent hides its children.
    parent->setVisible(false);
    queue.clear();
    Director::getInstance()->visit(queue);
    // Unlike zero opacity, invisibility leaves the node and its subtree out of the queue
    // altogether.
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
