/*
 * Steps a Director frame by frame and compares the lifecycle hooks that scenes receive with a
 * literal list. The scenes built by the fixture append to one log, so the order across scenes
 * shows as well as the order within one. A request to run, push, pop or replace takes effect in
 * mainLoop, which is why tests run frames between a request and its check. Slides are stepped at
 * 1/60 s, so their length in seconds gives the number of frames to wait. Further checks count
 * quads drawn and nodes still alive, to show what is on screen and what has been let go.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "actions/MoveBy.h"
#include "base/AutoreleasePool.h"
#include "base/Create.h"
#include "base/MainThreadQueue.h"
#include "scene/Director.h"
#include "scene/RenderDevice.h"
#include "scene/RenderQueue.h"
#include "scene/SlideInTransition.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"

using namespace engine;

namespace {

// Every override calls the base hook first and logs afterwards. The hooks use `log` without a null
// check, so it has to be set before the scene reaches the director; the fixture's scene() does
// that.
struct RecordingScene : Scene {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override
    {
        Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        log->push_back(name + " finished");
    }
    void onExit() override
    {
        Scene::onExit();
        log->push_back(name + " exit");
    }
    void cleanup() override
    {
        Scene::cleanup();
        log->push_back(name + " cleanup");
    }
};

// A node that counts the living ones; it runs an action and a timer, which
// hold it while they run.
struct BusyNode : Node {
    // Shared by all instances, so a test that reads it sets it back to 0 before each case.
    static inline int alive = 0;
    BusyNode() { ++alive; }
    ~BusyNode() override { --alive; }
    bool init() override
    {
        // Ten seconds is far longer than the test runs, and the timer repeats, so neither ends by
        // itself: the node can only be let go by a cleanup.
        runAction(MoveBy::create(10, {1, 0}));
        schedule(selector(&BusyNode::tick), 0.5f);
        return Node::init();
    }
    void tick(float) {}
};

// Keeps the sizes of the frames it is given.
struct CountingDevice : RenderDevice {
    // One entry per render call, holding the number of quads: the length tells how many frames
    // were drawn, the values how full they were.
    std::vector<std::size_t> frames;
    void render(const RenderQueue& queue) override { frames.push_back(queue.size()); }
    Size getPixelSize() const override { return {1024, 768}; }
};

class DirectorTest : public testing::Test {
protected:
    void SetUp() override { startOver(); }
    void TearDown() override
    {
        // The director goes first and drops its scenes; draining the pool afterwards frees what
        // only the pool still holds, so nothing is carried into the next test.
        Director::destroyInstance();
        AutoreleasePool::current().drain();
    }
    // Destroying the old instance makes getInstance build a new one. Tests that loop over cases
    // call this for each case, because SetUp runs once per test.
    void startOver()
    {
        Director::destroyInstance();
        director = Director::getInstance();
    }
    // The caller gets no reference of its own. The pool is drained by each frame, so a scene
    // needed later must be with the director or retained before frames run.
    RecordingScene* scene(const std::string& name)
    {
        auto* s = createObject<RecordingScene>();
        // The log is a member of the fixture, which is destroyed after TearDown, so scenes taken
        // down there can still write to it.
        s->log = &log;
        s->name = name;
        return s;
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) director->mainLoop(1.0f / 60);
    }

    Director* director = nullptr;
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplacePushAndPopCallTheHooksInOrder)
{
    RecordingScene* a = scene("A");
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);  // scenes change at the next frame
    frames(1);
    EXPECT_EQ(director->getRunningScene(), a);

    // A only exits here, without a cleanup, because it stays on the stack under B. The pop then
    // cleans B up and A enters a second time.
    director->pushScene(scene("B"));
    frames(1);
    director->popScene();
    frames(1);
    director->replaceScene(scene("C"));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A finished", "A exit", "B enter", "B finished",
                                             "B exit", "B cleanup", "A enter", "A finished", "A exit",
                                             "A cleanup", "C enter", "C finished"}));
    EXPECT_EQ(director->getSceneCount(), 1u);
    // C is the last scene on the stack, so popping it ends the director instead of uncovering
    // another scene.
    director->popScene();
    frames(1);
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, SlideInTransitionsShowBothScenesThenHandOver)
{
    struct Case {
        SlideInTransition::Edge from;
        float firstInX;  // where the new scene's origin is drawn on the first frame
    };
    const Case cases[] = {{SlideInTransition::Edge::left, -1024}, {SlideInTransition::Edge::right, 1024}};
    for (const Case& c : cases) {
        startOver();
        log.clear();
        Texture* texture =
            Texture::create(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
        RecordingScene* a = scene("A");
        RecordingScene* b = scene("B");
        for (Scene* s : {static_cast<Scene*>(a), static_cast<Scene*>(b)}) {
            Sprite* marker = Sprite::createWithTexture(texture);
            // With the anchor at the corner, the marker's first quad corner lies exactly on its
            // scene's origin; a centred anchor would shift it by half of the 4 pixels.
            marker->setAnchorPoint({0, 0});
            s->addChild(marker);
        }
        Node* walker = Node::create();
        // Keeps the walker readable after A has been cleaned up and released, when its action
        // count is checked.
        walker->retain();
        a->addChild(walker);
        director->runWithScene(a);
        b->retain();  // through the frame's drain
        frames(1);
        // Lasts 10 s against a slide of 0.2 s, so a count of 0 later means that the cleanup
        // stopped it, not that it ran out.
        walker->runAction(MoveBy::create(10, {100, 0}));

        director->replaceScene(SlideInTransition::create(0.2f, b, c.from));
        // The transition was made with b and keeps it from here on, so the extra reference can go.
        b->release();
        frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A finished", "B enter"}));
        RenderQueue queue;
        // Visiting fills the queue without advancing time, so the quads show the positions of the
        // frame just run.
        director->visit(queue);
        ASSERT_EQ(queue.size(), 2u);  // the old scene, then the new one above it
        EXPECT_FLOAT_EQ(queue.getQuads()[0].corners[0].x, 0);
        // The slide is still at its start: the new scene is a whole width of 1024 off to its side,
        // while the old one has not moved.
        EXPECT_FLOAT_EQ(queue.getQuads()[1].corners[0].x, c.firstInX);

        EXPECT_TRUE(director->isInTransition());
        frames(12);  // 0.2 s
        EXPECT_FALSE(director->isInTransition());
        // A exits before B is told that the transition finished, and A's cleanup comes last.
        EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A finished", "B enter", "A exit", "B finished",
                                                 "A cleanup"}));
        EXPECT_EQ(director->getRunningScene(), b);
        EXPECT_EQ(walker->getRunningActionCount(), 0u);
        walker->release();
        queue.clear();
        director->visit(queue);
        ASSERT_EQ(queue.size(), 1u);
        EXPECT_FLOAT_EQ(queue.getQuads()[0].corners[0].x, 0);
    }
}

TEST_F(DirectorTest, PushThroughATransitionKeepsTheSceneBelow)
{
    RecordingScene* result = scene("R");
    director->runWithScene(result);
    frames(1);
    // The slide takes 0.4 s, or 24 steps, so the 30 frames below see it through. R exits but is
    // not cleaned up, as it stays on the stack.
    director->pushScene(SlideInTransition::create(0.4f, scene("Q"), SlideInTransition::Edge::right));
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"R enter", "R finished", "Q enter", "R exit", "Q finished"}));
    log.clear();
    director->popScene();
    frames(1);
    // A single pop leads from Q back to R: once finished, the transition leaves no entry of its
    // own on the stack.
    EXPECT_EQ(log, (std::vector<std::string>{"Q exit", "Q cleanup", "R enter", "R finished"}));
    EXPECT_EQ(director->getRunningScene(), result);
}

// The result screen pops the quiz it pushed and at once replaces itself: the
// scene under the quiz goes without ever running again.
TEST_F(DirectorTest, SceneUnderAPushedOneIsCleanedUpWhenDroppedInTheSameFrame)
{
    struct Case {
        const char* name;
        bool replaceAfterPop;  // else a second pop
        // The stack is H, R, Q before the pops. Pop then replace leaves H and N, so 2; two pops
        // leave H alone, so 1.
        std::size_t sceneCount;
    };
    for (const Case& c : {Case{"pop then replace", true, 2}, Case{"pop twice", false, 1}}) {
        startOver();
        log.clear();
        BusyNode::alive = 0;
        director->runWithScene(scene("H"));
        RecordingScene* below = scene("R");
        below->addChild(createObject<BusyNode>());
        // H has not entered yet, so both requests are settled by the one frame that follows.
        director->pushScene(below);
        frames(1);
        director->pushScene(SlideInTransition::create(0.4f, scene("Q"), SlideInTransition::Edge::right));
        frames(30);
        // Drops the entries from the set-up, so that the first entry below comes from the two
        // requests.
        log.clear();
        director->popScene();
        if (c.replaceAfterPop)
            director->replaceScene(scene("N"));
        else
            director->popScene();
        frames(1);
        // With the pool empty, only a reference left behind by the action or the timer could keep
        // the node alive.
        AutoreleasePool::current().drain();
        // R had already exited when Q's slide ended, so it gets its cleanup without another enter
        // or exit, and before Q logs anything.
        EXPECT_EQ(log.front(), "R cleanup") << c.name;
        EXPECT_EQ(BusyNode::alive, 0) << c.name;
        EXPECT_EQ(director->getSceneCount(), c.sceneCount) << c.name;
    }
}

TEST_F(DirectorTest, ReplacingATransitionMidwayTakesBothOfItsScenesDown)
{
    director->runWithScene(scene("A"));
    frames(1);
    director->replaceScene(SlideInTransition::create(0.2f, scene("B"), SlideInTransition::Edge::left));
    // Three frames are 0.05 s of the 0.2 s slide, so A and B are both entered when C is asked for.
    frames(3);
    director->replaceScene(scene("C"));
    frames(1);
    // Both scenes exit before either is cleaned up. B has no finished entry, because its slide was
    // cut short.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A finished", "B enter", "A exit", "B exit",
                                             "A cleanup", "B cleanup", "C enter", "C finished"}));
    EXPECT_EQ(director->getSceneCount(), 1u);

    // Replaced by another transition, it leaves when that one finishes.
    log.clear();
    director->replaceScene(SlideInTransition::create(0.2f, scene("D"), SlideInTransition::Edge::right));
    frames(3);
    director->replaceScene(SlideInTransition::create(0.2f, scene("E"), SlideInTransition::Edge::left));
    frames(20);
    // The interrupted transition acts as the outgoing scene here, so C and D stay entered until
    // E's slide ends. D, like B above, never gets its finished call.
    EXPECT_EQ(log, (std::vector<std::string>{"D enter", "E enter", "C exit", "D exit", "E finished",
                                             "C cleanup", "D cleanup"}));
    // E was given no children, so 0 shows that nothing of the two transitions is left attached to
    // it.
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorTest, MainLoopRunsPendingWorkDrawsAndDrainsThePool)
{
    CountingDevice device;
    director->setRenderDevice(&device);
    Texture* texture = Texture::create(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    Scene* s = Scene::create();
    s->addChild(Sprite::createWithTexture(texture));
    director->runWithScene(s);
    Node* overlay = Node::create();
    overlay->addChild(Sprite::createWithTexture(texture));
    director->setOverlay(overlay);
    // The overlay enters at once, unlike a scene, which waits for the next frame.
    EXPECT_TRUE(overlay->isRunning());
    bool ran = false;
    MainThreadQueue::getInstance()->post([&] { ran = true; });

    frames(1);
    EXPECT_TRUE(ran);
    // One frame with two quads: the scene's sprite and the overlay's.
    EXPECT_EQ(device.frames, (std::vector<std::size_t>{2}));
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);

    // Paused: drawn, but time stands still. Stopped: not even drawn.
    Node* walker = Node::create();
    s->addChild(walker);
    // Needs 0.1 s, or 6 steps, so it would have finished within the 10 paused frames had time
    // passed.
    walker->runAction(MoveBy::create(0.1f, {10, 0}));
    director->pause();
    frames(10);
    EXPECT_EQ(walker->getPosition().x, 0);
    // The first frame plus 10 paused ones. The count stays at 11 while the animation is stopped.
    EXPECT_EQ(device.frames.size(), 11u);
    director->stopAnimation();
    frames(10);
    EXPECT_EQ(device.frames.size(), 11u);
    director->startAnimation();
    director->resume();
    frames(10);
    EXPECT_FLOAT_EQ(walker->getPosition().x, 10);
    // The device is a local of this test while the director lasts until TearDown, so the pointer
    // is taken back before the device goes.
    director->setRenderDevice(nullptr);
}

}  // namespace
