/*
 * Runs actions on nodes of a test scene frame by frame and checks the values they pass through and
 * end on. An action given to runAction does nothing until the next frame, whose first step has t =
 * 0 unless the duration is zero or less; later steps advance it to exactly 1, after which the node
 * drops it. That extra first step explains the frame counts used here, such as 61 frames for one
 * second. Composite actions, easing, callbacks, tags and sprite animation are tested on top of
 * this rule.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Ease.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/FadeTo.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Create.h"
#include "base/String.h"
#include "scene/SceneTestFixture.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

using namespace engine;

namespace {

// An interval action made outside the engine, as the system's own are:
// start, update with t, copy.
class RecordingAction : public IntervalAction {
public:
    // The vector is borrowed: it must outlive the action and its copies.
    static RecordingAction* create(float duration, std::vector<float>* seen)
    {
        auto* action = createObject<RecordingAction>(duration);
        if (action) action->_seen = seen;
        return action;
    }
    // The copy records into the same vector as the original.
    IntervalAction* copy() const override { return create(getDuration(), _seen); }
    void update(float t) override { _seen->push_back(t); }

private:
    std::vector<float>* _seen = nullptr;
};

class ActionTest : public scenetest::SceneTestFixture {
protected:
    // The scene holds the node after addChild, so callers may use the plain pointer while it stays
    // in the scene.
    Node* addNode()
    {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

TEST_F(ActionTest, AThirdOfASecondAtSixtyFramesEndsExactlyOnItsValue)
{
    std::vector<float> seen;
    Node* node = addNode();
    node->runAction(RecordingAction::create(0.3f, &seen));
    Node* mover = addNode();
    mover->setPosition(3, 7);
    mover->runAction(MoveTo::create(0.3f, {101.3f, -55.7f}));
    // 0.3 s is 18 steps after the one at t = 0, so 19 updates; the six spare frames prove that
    // none follows the end.
    frames(25);
    ASSERT_EQ(seen.size(), 19u);  // t = 0, 1/18, ..., 17/18, 1
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_NEAR(seen[9], 0.5f, 1e-4);
    EXPECT_EQ(seen.back(), 1.0f);
    // Compared exactly: the final step must land on the target without rounding left over from the
    // way there.
    EXPECT_EQ(mover->getPosition(), (Vec2{101.3f, -55.7f}));
    EXPECT_EQ(mover->getRunningActionCount(), 0u);
}

TEST_F(ActionTest, ZeroOrNegativeDurationCompletesOnTheNextStep)
{
    for (float duration : {0.0f, -1.0f}) {
        std::vector<float> seen;
        Node* node = addNode();
        // A duration that is not positive must not divide by zero or run backwards; it gives a
        // single update with t = 1 and skips t = 0.
        node->runAction(RecordingAction::create(duration, &seen));
        EXPECT_TRUE(seen.empty());
        frame();
        EXPECT_EQ(seen, (std::vector<float>{1.0f}));
        EXPECT_EQ(node->getRunningActionCount(), 0u);
    }
}

TEST_F(ActionTest, EndValuesOfEveryAction)
{
    // One action and the state it must leave behind. Each node starts at (10, 20) with scale 2,
    // rotation 90 and opacity 100, so a field the action does not touch repeats that start value.
    struct Case {
        const char* name;
        // A plain function pointer, so the action is created when its row is reached and not while
        // the table is built. The lambdas capture nothing, and name Action* as their result to
        // match this type.
        Action* (*make)();
        Vec2 position;
        float scaleX, scaleY, rotation;
        int opacity;
    };
    // Relative actions work from the start state: scaleBy 1.5 gives 2 * 1.5 = 3, and rotateBy -450
    // gives 90 - 450 = -360, not wrapped to 0. The rotateTo row turns by -150 rather than +210 and
    // ends on -60, not on 300.
    const Case cases[] = {
        {"moveBy",
         []() -> Action* {
             return MoveBy::create(0.5f, {10, -20});
         },
         {20, 0},
         2,
         2,
         90,
         100},
        {"moveTo",
         []() -> Action* {
             return MoveTo::create(0.5f, {1, 2});
         },
         {1, 2},
         2,
         2,
         90,
         100},
        {"scaleTo", []() -> Action* { return ScaleTo::create(0.5f, 3, 0.5f); }, {10, 20}, 3, 0.5f, 90, 100},
        {"scaleBy", []() -> Action* { return ScaleBy::create(0.5f, 1.5f); }, {10, 20}, 3, 3, 90, 100},
        {"rotateBy", []() -> Action* { return RotateBy::create(0.5f, -450); }, {10, 20}, 2, 2, -360, 100},
        {"rotateTo short way",
         []() -> Action* { return RotateTo::create(0.5f, -60); },
         {10, 20},
         2,
         2,
         -60,
         100},
        {"fadeTo", []() -> Action* { return FadeTo::create(0.5f, 7); }, {10, 20}, 2, 2, 90, 7},
        {"fadeIn", []() -> Action* { return FadeIn::create(0.5f); }, {10, 20}, 2, 2, 90, 255},
        {"fadeOut", []() -> Action* { return FadeOut::create(0.5f); }, {10, 20}, 2, 2, 90, 0},
        {"reverse of moveBy",
         []() -> Action* {
             // The reverse moves by (-10, 20), from (10, 20) to (0, 40).
             return MoveBy::create(0.5f, {10, -20})->reverse();
         },
         {0, 40},
         2,
         2,
         90,
         100},
        {"bounce and back",
         []() -> Action* {
             Ease* up = Ease::create(MoveBy::create(0.2f, {0, 20}), Easing::sineIn);
             // The reverse is eased as well and must undo the first half exactly.
             return Sequence::create({up, up->reverse()});
         },
         {10, 20},
         2,
         2,
         90,
         100},
        {"reverse of sequence",
         []() -> Action* {
             // Each step is inverted: the scale is divided by 2, giving 1, and the move becomes
             // -5, giving x = 5.
             return Sequence::create({ScaleBy::create(0.2f, 2), MoveBy::create(0.2f, {5, 0})})->reverse();
         },
         {5, 20},
         1,
         1,
         90,
         100},
        {"spawn",
         []() -> Action* {
             // The parts run side by side, and the shorter move must not cut off the fade that
             // lasts until 0.5 s.
             return Spawn::create({MoveBy::create(0.1f, {1, 1}), FadeOut::create(0.5f)});
         },
         {11, 21},
         2,
         2,
         90,
         0},
        {"scaleTo and its reverse",
         []() -> Action* {
             ScaleTo* grow = ScaleTo::create(0.2f, 3, 0.5f);
             // The reverse is made before grow has run, when the scale to return to is still
             // unknown. It must nevertheless end on the scale grow started from, 2.
             return Sequence::create({grow, grow->reverse()});
         },
         {10, 20},
         2,
         2,
         90,
         100},
        {"fadeTo and its eased reverse",
         []() -> Action* {
             Ease* fade = Ease::create(FadeTo::create(0.2f, 10), Easing::sineIn);
             // The same rule through an ease: the way back ends on the starting opacity 100.
             return Sequence::create({fade, fade->reverse()});
         },
         {10, 20},
         2,
         2,
         90,
         100},
        {"reverses of actions that never ran",
         []() -> Action* {
             // With no forward run there is no start value to return to, so these leave scale and
             // opacity as they are.
             return Spawn::create({ScaleTo::create(0.2f, 3)->reverse(), FadeTo::create(0.2f, 0)->reverse()});
         },
         {10, 20},
         2,
         2,
         90,
         100},
        {"eased elastic",
         []() -> Action* { return Ease::create(ScaleTo::create(0.5f, 1.3f), Easing::elasticOut); },
         {10, 20},
         1.3f,
         1.3f,
         90,
         100},
    };
    for (const Case& c : cases) {
        Node* node = addNode();
        node->setPosition(10, 20);
        node->setScale(2);
        node->setRotation(90);
        node->setOpacity(100);
        node->runAction(c.make());
        // One second, twice the longest action in the table, so each has finished.
        frames(60);
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(node->getPosition().x, c.position.x, 1e-4);
        EXPECT_NEAR(node->getPosition().y, c.position.y, 1e-4);
        EXPECT_NEAR(node->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(node->getScaleY(), c.scaleY, 1e-5);
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-4);
        EXPECT_EQ(node->getOpacity(), c.opacity);
        EXPECT_EQ(node->getRunningActionCount(), 0u);
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne)
{
    for (Easing easing : {Easing::exponentialIn, Easing::exponentialOut, Easing::exponentialInOut,
                          Easing::sineIn, Easing::sineOut, Easing::elasticIn, Easing::elasticOut}) {
        // Exact on purpose: an eased action reaches its end value only if 1 maps to 1, and starts
        // without a jump only if 0 maps to 0.
        EXPECT_EQ(Ease::apply(easing, 0), 0.0f);
        EXPECT_EQ(Ease::apply(easing, 1), 1.0f);
    }
    EXPECT_LT(Ease::apply(Easing::exponentialIn, 0.5f), 0.05f);
    EXPECT_GT(Ease::apply(Easing::exponentialOut, 0.5f), 0.95f);
    EXPECT_NEAR(Ease::apply(Easing::exponentialInOut, 0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(Ease::apply(Easing::sineIn, 0.5f), 1 - std::cos(3.14159265f / 4), 1e-6);
    // Elastic out overshoots, and a shorter period wobbles faster.
    EXPECT_GT(Ease::apply(Easing::elasticOut, 0.15f, 0.3f), 1.0f);
    EXPECT_NE(Ease::apply(Easing::elasticOut, 0.3f, 0.3f), Ease::apply(Easing::elasticOut, 0.3f, 0.6f));
}

// Offers one method for each callback form: no argument, the node, and the node with a data
// object. The calls are kept as text so that order and arguments can be compared together.
struct Callee : Ref {
    bool init() { return true; }
    std::vector<std::string> calls;
    void plain() { calls.push_back("plain"); }
    void withNode(Node* node) { calls.push_back("node " + std::to_string(node->getTag())); }
    // The data must be a String, as the cast does not check it.
    void withData(Node* node, Ref* data)
    {
        calls.push_back("data " + std::to_string(node->getTag()) + " " +
                        static_cast<String*>(data)->getText());
    }
    void removeNode(Node* node) { node->removeFromParent(true); }
};

TEST_F(ActionTest, SequenceRunsStepsAndCallBacksInOrder)
{
    auto* callee = createObject<Callee>();
    // Keeps the callee alive across the frames, which drain the autorelease pool; the release at
    // the end balances it.
    callee->retain();
    Node* node = addNode();
    node->setTag(7);
    node->runAction(Sequence::create({
        CallFunc::create(callee, selector(&Callee::plain)),
        MoveBy::create(0.1f, {10, 0}),
        CallFunc::create(callee, selector(&Callee::withNode)),
        DelayTime::create(0.1f),
        CallFunc::create(callee, selector(&Callee::withData), String::create("train_departure_pa_1.mp3")),
    }));
    // The leading callback takes no time, so it fires in the very first step.
    frame();
    EXPECT_EQ(callee->calls, (std::vector<std::string>{"plain"}));
    // Six frames are 0.1 s: the move completes and the callback behind it fires in the same frame.
    // The next six do the same for the delay.
    frames(6);
    EXPECT_EQ(callee->calls.size(), 2u);
    EXPECT_FLOAT_EQ(node->getPosition().x, 10);
    frames(6);
    EXPECT_EQ(callee->calls,
              (std::vector<std::string>{"plain", "node 7", "data 7 train_departure_pa_1.mp3"}));
    EXPECT_EQ(node->getRunningActionCount(), 0u);
    callee->release();
}

TEST_F(ActionTest, CallBackMayRemoveItsOwnNode)
{
    auto* callee = createObject<Callee>();
    callee->retain();
    Node* node = addNode();
    std::vector<float> seen;
    // The callback removes the node while its sequence is still being stepped. The sequence must
    // survive that step, and its last action must never start.
    node->runAction(Sequence::create({MoveBy::create(0.05f, {1, 0}),
                                      CallFunc::create(callee, selector(&Callee::removeNode)),
                                      RecordingAction::create(1, &seen)}));
    frames(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(seen.empty());
    callee->release();
}

TEST_F(ActionTest, TagsFindAndStopTheFirstMatch)
{
    Node* node = addNode();
    Action* first = MoveBy::create(1, {1, 0});
    Action* second = MoveBy::create(1, {0, 1});
    Action* other = FadeOut::create(1);
    first->setTag(2);
    second->setTag(2);
    other->setTag(1);
    node->runAction(first);
    node->runAction(second);
    node->runAction(other);
    // Of two actions with equal tags the one added first is found, and stopping by tag removes
    // just that one. The pointer comparison also shows that runAction keeps the object it was
    // given.
    EXPECT_EQ(node->getActionByTag(2), first);
    node->stopActionByTag(2);
    EXPECT_EQ(node->getActionByTag(2), second);
    EXPECT_EQ(node->getRunningActionCount(), 2u);
    node->stopActionByTag(2);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    EXPECT_EQ(node->getActionByTag(1), other);
    node->stopAllActions();
    EXPECT_EQ(node->getRunningActionCount(), 0u);
}

// Starts a new action from inside a running one; seen must be set before the callback fires.
struct Chainer : Ref {
    bool init() { return true; }
    std::vector<float>* seen = nullptr;
    void next(Node* node) { node->runAction(RecordingAction::create(0.1f, seen)); }
};

TEST_F(ActionTest, ActionRunFromAnActionStartsOnTheNextStep)
{
    std::vector<float> seen;
    auto* chainer = createObject<Chainer>();
    chainer->retain();
    chainer->seen = &seen;
    Node* node = addNode();
    node->runAction(CallFunc::create(chainer, selector(&Chainer::next)));
    // The action added during this frame gets no step in it; its update with t = 0 comes one frame
    // later.
    frame();
    EXPECT_TRUE(seen.empty());
    frame();
    EXPECT_EQ(seen, (std::vector<float>{0.0f}));
    chainer->release();
}

TEST_F(ActionTest, RepeatAndRepeatForever)
{
    std::vector<float> seen;
    Node* node = addNode();
    // Three rounds of 0.2 s end at 0.6 s. Each round moves on from where the last one stopped, so
    // x reaches 3.
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f), MoveBy::create(0.1f, {1, 0})}), 3));
    Node* looper = addNode();
    looper->runAction(RepeatForever::create(MoveBy::create(0.25f, {4, 0})));
    frames(61);  // one second after the first step
    EXPECT_FLOAT_EQ(node->getPosition().x, 3);
    EXPECT_EQ(node->getRunningActionCount(), 0u);
    // Four runs of a quarter second each, and no time lost between runs.
    EXPECT_NEAR(looper->getPosition().x, 16, 1e-3);
    // Never finishes by itself, so it still counts as running.
    EXPECT_EQ(looper->getRunningActionCount(), 1u);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelay)
{
    Texture* texture = Texture::create(SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_RGBA32));
    std::vector<SpriteFrame*> frames4;
    // Cuts the 40 by 10 surface into four frames of 10 by 10, at x = 0, 10, 20 and 30.
    for (int i = 0; i < 4; ++i) frames4.push_back(SpriteFrame::create(texture, {float(10 * i), 0, 10, 10}));
    Animation* animation = Animation::create(frames4, 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    // Both sprites start on the frame their animation shows last, so the first sample proves that
    // the animation itself set the picture.
    Sprite* sprite = Sprite::createWithSpriteFrame(frames4[3]);
    scene->addChild(sprite);
    Sprite* backwards = Sprite::createWithSpriteFrame(frames4[0]);
    scene->addChild(backwards);
    sprite->runAction(Animate::create(animation));
    backwards->runAction(Animate::create(animation)->reverse());

    std::vector<int> shown, shownBack;
    // Gives -1 if none of the four frames is shown, which matches no expected list.
    auto indexOf = [&](Sprite* s) {
        for (int i = 0; i < 4; ++i)
            if (s->isFrameDisplayed(frames4[i])) return i;
        return -1;
    };
    for (int i = 0; i < 25; ++i) {
        frame();
        // Six frames are one delay of 0.1 s, so samples fall at 0, 0.1, 0.2, 0.3 and 0.4 s. The
        // fifth comes at the end of the animation, where the final picture stays.
        if (i % 6 == 0) {
            shown.push_back(indexOf(sprite));
            shownBack.push_back(indexOf(backwards));
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 3}));
    EXPECT_EQ(shownBack, (std::vector<int>{3, 2, 1, 0, 0}));
}

}  // namespace
