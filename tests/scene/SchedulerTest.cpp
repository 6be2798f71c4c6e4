/*
 * Tests a Scheduler by itself, stepping it by hand with a chosen time per step. Counters serve as
 * targets and record the time passed to each call, so the length of the record is the number of
 * calls and its values show the timing. Some of their callbacks change the scheduler while it is
 * in the middle of a step, to pin down what such changes do to the current step and the next. The
 * fixture keeps one reference to each counter, which makes the scheduler's own reference
 * countable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/Create.h"
#include "scene/Scheduler.h"

using namespace engine;

namespace {

struct Counter : Ref {
    bool init() { return true; }
    std::vector<float> calls;
    Scheduler* scheduler = nullptr;
    // Not retained; it has to be set before stopOther or addOther is called.
    Counter* other = nullptr;
    void tick(float dt) { calls.push_back(dt); }
    void stopOther(float dt)
    {
        calls.push_back(dt);
        // Names one callback, so anything else scheduled for `other` would stay, whereas stopSelf
        // drops all of its target's entries.
        scheduler->unschedule(other, selector(&Counter::tick));
    }
    void stopSelf(float dt)
    {
        calls.push_back(dt);
        scheduler->unscheduleAll(this);
    }
    void addOther(float dt)
    {
        calls.push_back(dt);
        scheduler->schedule(other, selector(&Counter::tick), 0, Scheduler::repeatForever, 0, false);
    }
};

class SchedulerTest : public testing::Test {
protected:
    void SetUp() override { scheduler = new Scheduler(); }
    void TearDown() override { scheduler->release(); }
    Counter* counter()
    {
        auto* c = new Counter();
        c->scheduler = scheduler;
        owned.push_back(c);
        return c;
    }
    // Runs after TearDown has released the scheduler, so the counters outlive the scheduler that
    // refers to them.
    ~SchedulerTest() override
    {
        for (Counter* c : owned) c->release();
    }
    void steps(int count, float dt = 1.0f / 60)
    {
        for (int i = 0; i < count; ++i) scheduler->update(dt);
    }

    Scheduler* scheduler = nullptr;
    std::vector<Counter*> owned;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelay)
{
    struct Case {
        float interval;
        // Counts the calls after the first one, so 2 means three calls and 0 means one.
        unsigned repeat;
        float delay;
        int steps;
        std::size_t fired;
    };
    // With a delay of 0.5 s and an interval of 0.25 s the calls fall at steps 30 and 45 of 1/60 s:
    // 44 steps see one call, 45 see two.
    const Case cases[] = {
        {0, Scheduler::repeatForever, 0, 10, 10},  // every step
        {0.1f, Scheduler::repeatForever, 0, 60, 10},
        {0.1f, 2, 0, 60, 3},
        {0, 0, 0.5f, 29, 0},  // once, after half a second
        {0, 0, 0.5f, 60, 1},
        {0.25f, 1, 0.5f, 44, 1},
        {0.25f, 1, 0.5f, 45, 2},
    };
    for (const Case& c : cases) {
        Counter* target = counter();
        scheduler->schedule(target, selector(&Counter::tick), c.interval, c.repeat, c.delay, false);
        steps(c.steps);
        EXPECT_EQ(target->calls.size(), c.fired)
            << "interval " << c.interval << " delay " << c.delay << " steps " << c.steps;
        // Ends the repeating entries, so a target is not called again during later cases.
        scheduler->unscheduleAll(target);
    }
}

TEST_F(SchedulerTest, TimedCallbackIsPassedTheTimeSinceItLastFired)
{
    Counter* target = counter();
    scheduler->schedule(target, selector(&Counter::tick), 0.1f, Scheduler::repeatForever, 0, false);
    // The total is 0.08 after two steps, still under 0.1, and 0.12 after the third. The callback
    // gets the real 0.12, not the nominal interval.
    steps(3, 0.04f);
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_NEAR(target->calls[0], 0.12f, 1e-6);
}

TEST_F(SchedulerTest, PausedTargetsWait)
{
    Counter* target = counter();
    // The last argument schedules the target already paused, so no call comes before resumeTarget.
    scheduler->scheduleUpdate(target, selector(&Counter::tick), true);
    steps(5);
    EXPECT_TRUE(target->calls.empty());
    scheduler->resumeTarget(target);
    steps(5);
    EXPECT_EQ(target->calls.size(), 5u);
    scheduler->pauseTarget(target);
    steps(5);
    EXPECT_EQ(target->calls.size(), 5u);
}

TEST_F(SchedulerTest, ChangesDuringAStepAreSafe)
{
    Counter* a = counter();
    Counter* b = counter();
    Counter* c = counter();
    Counter* d = counter();
    a->other = b;
    d->other = c;
    // a stops b before b's turn; c stops itself; d adds c again, which waits
    // for the next step.
    scheduler->scheduleUpdate(a, selector(&Counter::stopOther), false);
    scheduler->schedule(b, selector(&Counter::tick), 0, Scheduler::repeatForever, 0, false);
    scheduler->schedule(c, selector(&Counter::stopSelf), 0, Scheduler::repeatForever, 0, false);
    // A repeat of 0 makes this a single call, so d does not add c again in the second step.
    scheduler->schedule(d, selector(&Counter::addOther), 0, 0, 0, false);
    steps(1);
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_TRUE(b->calls.empty());
    EXPECT_EQ(c->calls.size(), 1u);
    EXPECT_EQ(d->calls.size(), 1u);
    // c has an entry again, through tick this time, while its count of 1 shows that the new entry
    // did not run in the step that added it.
    EXPECT_TRUE(scheduler->isScheduled(c, selector(&Counter::tick)));
    steps(1);
    EXPECT_EQ(c->calls.size(), 2u);  // now through tick
    EXPECT_EQ(d->calls.size(), 1u);  // it ran once
}

TEST_F(SchedulerTest, RetainsTargetsWhileScheduled)
{
    Counter* target = counter();
    scheduler->schedule(target, selector(&Counter::tick), 0, Scheduler::repeatForever, 0, false);
    // One reference is the fixture's, the other the scheduler's, which unscheduling gives back.
    EXPECT_EQ(target->getRetainCount(), 2u);
    scheduler->unscheduleAll(target);
    EXPECT_EQ(target->getRetainCount(), 1u);
}

}  // namespace
