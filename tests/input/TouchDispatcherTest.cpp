/*
 * Drives a TouchDispatcher with hand-made touches and checks who hears of them, in what order and
 * for how long. Recorder delegates append one line of text per call to a log owned by the fixture.
 * A test registers its delegates, sends the phases of one or two touches and compares the log with
 * the lines it expects. The order of registration is part of the setup, because it settles ties
 * between equal priorities.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Ref.h"
#include "input/StandardTouchDelegate.h"
#include "input/TargetedTouchDelegate.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"

using namespace engine;

namespace {

// Records "name:phase:id" for every call; the claim rule decides touchBegan.
struct TargetedRecorder : TargetedTouchDelegate {
    std::string name;
    std::vector<std::string>* log;
    // Claims whatever arrives unless a test replaces it; a rule that returns false lets the touch
    // travel on and keeps its later phases away from this recorder.
    std::function<bool(Touch*)> claims = [](Touch*) { return true; };
    // Runs inside touchBegan, after the call is logged and before the claim is answered, so a test
    // can change the dispatcher's lists in mid-dispatch. An empty hook is skipped.
    std::function<void()> onBegan;

    TargetedRecorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void note(const char* phase, Touch* t)
    {
        log->push_back(name + ":" + phase + ":" + std::to_string(t->getId()));
    }
    bool touchBegan(Touch* t) override
    {
        note("began", t);
        if (onBegan) onBegan();
        return claims(t);
    }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
};

// Receives the touches of a phase together, so one call makes one line however many touches it
// carries: ids 4 and 5 give "s:began:4:5". A call with an empty list would still log "s:began", so
// such a call cannot go unnoticed.
struct StandardRecorder : StandardTouchDelegate {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onBegan;

    StandardRecorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void note(const char* phase, const std::vector<Touch*>& ts)
    {
        std::string s = name + ":" + phase;
        for (Touch* t : ts) s += ":" + std::to_string(t->getId());
        log->push_back(s);
    }
    void touchesBegan(const std::vector<Touch*>& ts) override
    {
        note("began", ts);
        if (onBegan) onBegan();
    }
    void touchesMoved(const std::vector<Touch*>& ts) override { note("moved", ts); }
    void touchesEnded(const std::vector<Touch*>& ts) override { note("ended", ts); }
    void touchesCancelled(const std::vector<Touch*>& ts) override { note("cancelled", ts); }
};

// A delegate that is an engine object: the dispatcher must keep it alive
// while it is being called even if its last owner lets go mid-dispatch.
struct SelfRemovingLayer : Ref, TargetedTouchDelegate {
    TouchDispatcher* dispatcher;
    // Points at a flag in the test, which can still be read once the layer itself is gone.
    bool* destroyed;
    SelfRemovingLayer(TouchDispatcher* d, bool* flag) : dispatcher(d), destroyed(flag) {}
    ~SelfRemovingLayer() override { *destroyed = true; }
    bool touchBegan(Touch*) override
    {
        // Unregisters before releasing, while the layer still holds its owner's reference and the
        // pointer passed on is certain to be valid.
        dispatcher->removeTargetedDelegate(this);
        release();  // the registering owner drops its reference
        // Answers with a claim although the layer is no longer registered; the test expects this
        // claim to be dropped.
        return true;
    }
};

class TouchDispatcherTest : public testing::Test {
protected:
    // Declared first so that a pool already exists when the initialisers below create the touches;
    // members are built in this order and destroyed in the reverse one.
    AutoreleasePool pool;
    // A dispatcher of the fixture's own instead of the shared instance, so no registration carries
    // over from one test to the next.
    TouchDispatcher dispatcher;
    std::vector<std::string> log;
    Touch* a = Touch::create({10, 10});
    Touch* b = Touch::create({20, 20});
    // Asks the touch for its id in the form the recorders write, so expected lines hold whatever
    // numbers the touches were given.
    std::string id(Touch* t) { return std::to_string(t->getId()); }
};

}  // namespace

// Two moves are needed to tell the start from the previous location: after (10, 10), (15, 12) and
// (30, 40) the first is still the start and the second is the previous one. Ids are nonzero and
// rise with creation; a is created before b because the fixture declares it first.
TEST_F(TouchDispatcherTest, TouchRemembersStartAndPreviousLocation)
{
    a->moveTo({15, 12});
    a->moveTo({30, 40});
    EXPECT_EQ(a->getStartLocation(), Vec2(10, 10));
    EXPECT_EQ(a->getPreviousLocation(), Vec2(15, 12));
    EXPECT_EQ(a->getLocation(), Vec2(30, 40));
    EXPECT_NE(a->getId(), 0u);
    EXPECT_LT(a->getId(), b->getId());
}

// The delegates are added out of order on purpose. A lower number goes first, so -128 comes before
// 5, and the two at 5 keep the order in which they were added. The standard delegate at -1 still
// comes after the targeted ones at 5, so the two kinds are not sorted into one list.
TEST_F(TouchDispatcherTest, TargetedGoFirstByPriorityThenStandardWithTiesInArrivalOrder)
{
    TargetedRecorder late("t5", &log), early("t-128", &log), tie("t5b", &log);
    StandardRecorder s0("s0", &log), sMinus("s-1", &log);
    // Nobody claims the touch, so it passes all five delegates and the whole order shows in the
    // log.
    late.claims = early.claims = tie.claims = [](Touch*) { return false; };
    dispatcher.addStandardDelegate(&s0, 0);
    dispatcher.addTargetedDelegate(&late, 5, true);
    dispatcher.addTargetedDelegate(&early, -128, true);
    dispatcher.addTargetedDelegate(&tie, 5, true);
    dispatcher.addStandardDelegate(&sMinus, -1);
    dispatcher.touchesBegan({a});
    const std::vector<std::string> expected = {"t-128:began:" + id(a), "t5:began:" + id(a),
                                               "t5b:began:" + id(a), "s-1:began:" + id(a),
                                               "s0:began:" + id(a)};
    EXPECT_EQ(log, expected);
}

// Touches a and b go through the same three delegates, with and without swallowing. When "menu"
// swallows, a stops there and the others see only b. When it does not, "other" claims a as well
// and the standard delegate gets both in one call. Since "menu" refuses b, it hears nothing of b
// after the began phase in either case. Targeted delegates are called touch by touch, and the
// standard one after that.
TEST_F(TouchDispatcherTest, SwallowedTouchGoesNoFurtherAndItsLaterPhasesGoToTheClaimer)
{
    // "menu" claims touch a only; "other" claims everything it sees and never swallows.
    struct Case {
        bool swallows;
        std::vector<std::string> expected;  // "A" and "B" stand for the ids of touches a and b
    };
    const Case cases[] = {
        {true,
         {"menu:began:A", "menu:began:B", "other:began:B", "s:began:B", "menu:moved:A", "other:moved:B",
          "s:moved:B", "menu:ended:A", "other:ended:B", "s:ended:B"}},
        {false,
         {"menu:began:A", "other:began:A", "menu:began:B", "other:began:B", "s:began:A:B", "menu:moved:A",
          "other:moved:A", "other:moved:B", "s:moved:A:B", "menu:ended:A", "other:ended:A", "other:ended:B",
          "s:ended:A:B"}},
    };
    // Puts the real ids in place of the markers. The search starts again from the front after each
    // replacement and still ends, because an id is made of digits and brings no marker back. Names
    // and phases are in lower case, so the capital markers cannot hit them.
    auto withIds = [&](std::string line) {
        for (auto [mark, touch] : {std::pair{'A', a}, std::pair{'B', b}})
            for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark))
                line.replace(at, 1, id(touch));
        return line;
    };
    for (const Case& c : cases) {
        log.clear();
        dispatcher.removeAllDelegates();
        TargetedRecorder menu("menu", &log), other("other", &log);
        StandardRecorder standard("s", &log);
        menu.claims = [&](Touch* t) { return t == a; };
        dispatcher.addTargetedDelegate(&menu, -128, c.swallows);
        dispatcher.addTargetedDelegate(&other, 0, false);
        dispatcher.addStandardDelegate(&standard, 0);
        dispatcher.touchesBegan({a, b});
        dispatcher.touchesMoved({a, b});
        dispatcher.touchesEnded({a, b});
        std::vector<std::string> expected;
        for (const std::string& line : c.expected) expected.push_back(withIds(line));
        EXPECT_EQ(log, expected) << "swallows=" << c.swallows;
    }
}

// Once the targeted pass has taken the only touch, the standard delegate is not called at all, not
// even with an empty list. The cancelled phase follows the claim just as moved and ended do.
TEST_F(TouchDispatcherTest, FullySwallowedSetSkipsStandardDelegates)
{
    TargetedRecorder menu("menu", &log);
    StandardRecorder standard("s", &log);
    dispatcher.addTargetedDelegate(&menu, -128, true);
    dispatcher.addStandardDelegate(&standard, 0);
    dispatcher.touchesBegan({a});
    dispatcher.touchesCancelled({a});
    const std::vector<std::string> expected = {"menu:began:" + id(a), "menu:cancelled:" + id(a)};
    EXPECT_EQ(log, expected);
}

TEST_F(TouchDispatcherTest, DelegatesAddedDuringDispatchWaitForTheNextOneAndRemovedOnesGetNothingMore)
{
    TargetedRecorder first("first", &log), second("second", &log), added("added", &log);
    StandardRecorder standard("s", &log);
    first.claims = second.claims = added.claims = [](Touch*) { return false; };
    // Runs during the first delegate's turn, while "second" and the standard delegate are still
    // waiting for theirs. The new delegate's priority of -500 would place it ahead of the one
    // being called.
    first.onBegan = [&] {
        dispatcher.removeTargetedDelegate(&second);
        dispatcher.removeStandardDelegate(&standard);
        dispatcher.addTargetedDelegate(&added, -500, false);
    };
    dispatcher.addTargetedDelegate(&first, 0, false);
    dispatcher.addTargetedDelegate(&second, 1, false);
    dispatcher.addStandardDelegate(&standard, 0);
    dispatcher.touchesBegan({a});
    EXPECT_EQ(log, std::vector<std::string>{"first:began:" + id(a)});

    log.clear();
    // Without this the next dispatch would run the hook again and change the registrations once
    // more. Now "added" goes first by its priority, and the removed two stay out.
    first.onBegan = nullptr;
    dispatcher.touchesBegan({b});
    const std::vector<std::string> expected = {"added:began:" + id(b), "first:began:" + id(b)};
    EXPECT_EQ(log, expected);
}

TEST_F(TouchDispatcherTest, DelegateThatFreesItselfMidDispatchStaysAliveUntilTheDispatchEnds)
{
    bool destroyed = false;
    // Starts with the one reference that touchBegan gives up, so the test must not release it
    // again.
    auto* layer = new SelfRemovingLayer(&dispatcher, &destroyed);
    StandardRecorder standard("s", &log);
    // Standard delegates are called after the targeted ones, so this check falls in the same
    // dispatch but after the layer has let go of itself.
    standard.onBegan = [&] { EXPECT_FALSE(destroyed); };
    dispatcher.addTargetedDelegate(layer, 0, false);
    dispatcher.addStandardDelegate(&standard, 0);
    dispatcher.touchesBegan({a});
    // The dispatcher's hold ends with the dispatch: the layer is gone as soon as the call returns,
    // with no pool drained in between.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, std::vector<std::string>{"s:began:" + id(a)});
    // The removed delegate kept no claim on the touch.
    dispatcher.touchesEnded({a});
    EXPECT_EQ(log.back(), "s:ended:" + id(a));
}

// The second call uses another priority, so an entry is known by its delegate and not by the pair
// of delegate and priority. Two entries would have logged two lines for the one touch.
TEST_F(TouchDispatcherTest, RegisteringTwiceKeepsOneEntry)
{
    StandardRecorder standard("s", &log);
    dispatcher.addStandardDelegate(&standard, 0);
    dispatcher.addStandardDelegate(&standard, 3);
    dispatcher.touchesBegan({a});
    EXPECT_EQ(log.size(), 1u);
}

// Removing the claimer does not hand the rest of its touch to anyone else. Otherwise the standard
// delegate would get moved and ended for a touch whose began it had never seen.
TEST_F(TouchDispatcherTest, SwallowedTouchStaysSwallowedAfterItsClaimerIsRemoved)
{
    TargetedRecorder menu("menu", &log);
    StandardRecorder standard("s", &log);
    dispatcher.addTargetedDelegate(&menu, -128, true);
    dispatcher.addStandardDelegate(&standard, 0);
    dispatcher.touchesBegan({a});
    dispatcher.removeTargetedDelegate(&menu);  // the menu's screen went away mid-touch
    dispatcher.touchesMoved({a});
    dispatcher.touchesEnded({a});
    EXPECT_EQ(log, std::vector<std::string>{"menu:began:" + id(a)});
    // Later contacts are not affected.
    dispatcher.touchesBegan({b});
    EXPECT_EQ(log.back(), "s:began:" + id(b));
}
