/*
 * Exercises three services shared by the whole process: assert reporting, the queue that hands
 * work to the main thread, and notifications between objects. Because each is reached through
 * getInstance(), state can carry over from one test to the next. The assert and queue tests
 * therefore destroy the instance or drain it before they count anything. The notification test
 * takes its observers out again at the end.
 */
#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

#include "base/Assert.h"
#include "base/AutoreleasePool.h"
#include "base/Create.h"
#include "base/LogCapture.h"
#include "base/MainThreadQueue.h"
#include "base/NotificationCenter.h"

namespace {

TEST(AssertReporterTest, FormatsRecordsAndPresents)
{
    // A fresh reporter, so that faults recorded earlier neither add to the counts nor make one of
    // these pass for a repeat.
    engine::AssertReporter::destroyInstance();
    auto* reporter = engine::AssertReporter::getInstance();
    std::vector<std::string> shown;
    reporter->setPresenter([&](const std::string& title, const std::string& message) {
        shown.push_back(title + "|" + message);
    });
    engine::LogCapture capture;
    // The first assert has to stay on the very next line, since its line number is part of the
    // expected message.
    const int line = __LINE__ + 1;
    ENGINE_ASSERT(1 + 1 == 3, "Invalid spriteFrameName: %s", "x.png");
    ENGINE_ASSERT(true, "never");
    ENGINE_ASSERT(false, "plain");
    // The same fault again at the same place is told once.
    for (int i = 0; i < 3; ++i) ENGINE_ASSERT(false, "Invalid spriteFrameName: %s", "z.png");
    ENGINE_ASSERT(false, "Invalid spriteFrameName: %s", "y.png");
    // The presenter writes to a local list, so it is removed before the checks, where a failing
    // ASSERT would leave the test early.
    reporter->setPresenter(nullptr);

    const std::string first = "Invalid spriteFrameName: x.png function:TestBody line:" + std::to_string(line);
    // Four: x.png, "plain", z.png once for its three rounds, and y.png. The last shares its format
    // with z.png, so the text counts too, not just the format.
    ASSERT_EQ(reporter->getCount(), 4u);
    EXPECT_EQ(reporter->getMessages()[0], first);
    EXPECT_EQ(shown[0], "Assert error|" + first);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(capture.countContaining("Assert error"), 4u);
    engine::AssertReporter::destroyInstance();
}

TEST(MainThreadQueueTest, RunsPostsFromOtherThreadsInOrderOnce)
{
    auto* queue = engine::MainThreadQueue::getInstance();
    // Runs whatever is still waiting, so that the counts below are exact.
    queue->runPending();
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) queue->post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    // The outer task posts another while the queue is running. That one waits for the next run:
    // this run does 100 + 1 = 101 tasks and leaves one pending.
    queue->post([&] { queue->post([&] { ran.push_back(-1); }); });
    EXPECT_EQ(queue->runPending(), 101u);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(queue->getPendingCount(), 1u);
    EXPECT_EQ(queue->runPending(), 1u);
    EXPECT_EQ(ran.back(), -1);
}

TEST(MainThreadQueueTest, ThreadsAskingForTheQueueAtOnceShareOne)
{
    // With no instance left, the threads below race to create it.
    engine::MainThreadQueue::destroyInstance();
    constexpr int threads = 8;
    std::latch start(threads);
    std::vector<engine::MainThreadQueue*> seen(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&, i] {
            // Holds every thread until all eight are here, so that the calls to getInstance() fall
            // as close together as possible.
            start.arrive_and_wait();
            seen[std::size_t(i)] = engine::MainThreadQueue::getInstance();
            seen[std::size_t(i)]->post([] {});
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(std::set<engine::MainThreadQueue*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(seen[0], engine::MainThreadQueue::getInstance());
    // All eight posts are in the one queue; a second instance would have taken some of them with
    // it.
    EXPECT_EQ(engine::MainThreadQueue::getInstance()->runPending(), std::size_t(threads));
}

class Listener : public engine::Ref {
public:
    bool init() { return true; }
    // Removes the other listener in the middle of a post, which is the case under test: the center
    // must not call an observer that has gone since the post began.
    void onEvent(engine::Ref* object)
    {
        ++calls;
        lastObject = object;
        if (other) engine::NotificationCenter::getInstance()->removeAllObservers(other);
    }
    int calls = 0;
    engine::Ref* lastObject = nullptr;
    Listener* other = nullptr;
};

TEST(NotificationCenterTest, ObserverRemovedDuringPostIsNotCalled)
{
    engine::AutoreleasePool pool;
    auto* center = engine::NotificationCenter::getInstance();
    auto* first = engine::createObject<Listener>();
    auto* second = engine::createObject<Listener>();
    first->other = second;
    center->addObserver(first, engine::selector(&Listener::onEvent), "event_come_to_foreground");
    // Adding the same observer and method twice for an event registers it once, hence a single
    // call below.
    center->addObserver(first, engine::selector(&Listener::onEvent), "event_come_to_foreground");
    center->addObserver(second, engine::selector(&Listener::onEvent), "event_come_to_foreground");
    center->postNotification("event_come_to_foreground", second);
    center->postNotification("other");
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(first->lastObject, second);
    EXPECT_EQ(second->calls, 0);
    center->removeAllObservers(first);
    // The second listener was already removed during the post, so removing the first leaves none.
    EXPECT_EQ(center->getObserverCount("event_come_to_foreground"), 0u);
}

}  // namespace
