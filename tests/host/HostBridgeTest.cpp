/*
 * Checks both directions of the bridge between the game and its host: messages sent out, and
 * callbacks coming back to registered targets. The fixture plants a scripted host in the singleton
 * bridge, so a test can set answers, read what was sent and play the host's part through callBack.
 * A callback first lands in the main thread's queue and reaches its target when runFrame runs that
 * queue. TearDown destroys the bridge, so registrations do not carry over into the next test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/LogCapture.h"
#include "base/MainThreadQueue.h"
#include "base/String.h"
#include "host/HostBridge.h"
#include "host/ScriptedHost.h"

using engine::HostBridge;

namespace {

// Remembers each callback's parameters as plain text pairs ("null" when none came).
class CallbackTarget : public engine::Ref {
public:
    void onCallback(engine::Ref* parameters)
    {
        // The cast gives null for a null argument and for an object of another type alike, so both
        // are recorded as "null".
        auto* dictionary = dynamic_cast<engine::Dictionary*>(parameters);
        std::string seen = dictionary ? "" : "null";
        if (dictionary) {
            // Pairs are joined in the dictionary's own iteration order. The tests expect
            // "name=Ann;id=42;", so that order must follow insertion, not the alphabet.
            for (const auto& [key, value] : *dictionary) seen += key + "=" + dictionary->valueForKey(key)->getText() + ";";
        }
        calls.push_back(seen);
    }
    std::vector<std::string> calls;
};

class HostBridgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The bridge takes ownership below; the raw pointer stays usable only until the bridge is
        // destroyed or given another host.
        _host = new engine::ScriptedHost();
        bridge()->setHost(std::unique_ptr<engine::Host>(_host));
    }
    void TearDown() override
    {
        HostBridge::destroyInstance();
        // Leftover callbacks are used up while the targets still hold the fixture's reference, so
        // none can run in a later test.
        engine::MainThreadQueue::getInstance()->runPending();
        for (CallbackTarget* target : _targets) target->release();
    }
    static HostBridge* bridge() { return HostBridge::getInstance(); }
    CallbackTarget* newTarget()
    {
        // A new target starts with a retain count of 1, which belongs to the fixture and is given
        // back in TearDown.
        _targets.push_back(new CallbackTarget());
        return _targets.back();
    }
    static void runFrame()
    {
        engine::MainThreadQueue::getInstance()->runPending();
    }

    engine::AutoreleasePool _pool;
    engine::ScriptedHost* _host = nullptr;  // owned by the bridge
    std::vector<CallbackTarget*> _targets;
};

TEST_F(HostBridgeTest, SendsMethodAndParametersAndReturnsTheAnswer)
{
    _host->setAnswer("getOSVersion", "Linux 6.1");
    EXPECT_EQ(bridge()->send("getOSVersion", ""), "Linux 6.1");
    EXPECT_EQ(bridge()->send("createAlert", R"({"title":"Quit?","use_handler":"use_handler"})"), "");

    ASSERT_EQ(_host->getMessages().size(), 2u);
    // An empty parameter string reaches the host as an empty object, not as null.
    EXPECT_EQ(_host->getMessages()[0].params, nlohmann::ordered_json::object());
    EXPECT_EQ(_host->getMessages("createAlert")[0].params["title"], "Quit?");
}

TEST_F(HostBridgeTest, ParametersThatAreNotAnObjectAreRefused)
{
    engine::LogCapture capture;
    // An array, an object cut short, a bare string and a byte that is not valid UTF-8. The array
    // and the string are well-formed JSON, so a parser alone would let them pass.
    for (const char* params : {"[1,2]", "{\"title\":", "\"text\"", "\xff"}) {
        EXPECT_EQ(bridge()->send("createAlert", params), "") << params;
    }
    EXPECT_TRUE(_host->getMessages().empty());
    EXPECT_EQ(capture.countContaining("createAlert not sent"), 4u);
}

TEST_F(HostBridgeTest, TheFirstRegistrationOfANameWinsUntilItsGroupIsRemoved)
{
    CallbackTarget* first = newTarget();
    CallbackTarget* second = newTarget();
    auto selector = engine::selector(&CallbackTarget::onCallback);
    EXPECT_TRUE(bridge()->registerCallback("NativeBridge", "clickSelector", first, selector));
    // Names are unique across groups: another group cannot take the name, and neither can the same
    // group with another target. A refused target is not retained, so its count stays 1.
    EXPECT_FALSE(bridge()->registerCallback("Other", "clickSelector", second, selector));
    EXPECT_FALSE(bridge()->registerCallback("NativeBridge", "clickSelector", second, selector));
    EXPECT_EQ(first->getRetainCount(), 2u) << "a registered target is retained";
    EXPECT_EQ(second->getRetainCount(), 1u);

    _host->callBack("clickSelector", {{"btnIdx", "1"}});
    EXPECT_TRUE(first->calls.empty()) << "callbacks wait for the main thread's queue";
    runFrame();
    EXPECT_EQ(first->calls, std::vector<std::string>{"btnIdx=1;"});

    // Removing the group gives back the bridge's reference (2 down to 1) and frees the name for
    // the other group.
    bridge()->removeGroup("NativeBridge");
    EXPECT_EQ(first->getRetainCount(), 1u);
    EXPECT_FALSE(bridge()->hasCallback("clickSelector"));
    EXPECT_TRUE(bridge()->registerCallback("Other", "clickSelector", second, selector));
    _host->callBack("clickSelector", {{"btnIdx", "0"}, {"inputText", "Ann"}});
    runFrame();
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls, std::vector<std::string>{"btnIdx=0;inputText=Ann;"});
}

TEST_F(HostBridgeTest, CallbacksWithoutParametersArriveAsNullAndUnknownNamesAreDropped)
{
    CallbackTarget* target = newTarget();
    bridge()->registerCallback("FacebookApi", "fbLoginSelector", target, engine::selector(&CallbackTarget::onCallback));
    engine::LogCapture capture;
    _host->callBack("fbLoginSelector");
    // The number 42 arrives as the text "42".
    _host->callBack("fbLoginSelector", {{"name", "Ann"}, {"id", 42}});
    _host->callBack("nobodySelector", {{"x", "1"}});
    runFrame();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"null", "name=Ann;id=42;"}));
    EXPECT_EQ(capture.countContaining("nobodySelector"), 1u);
}

TEST_F(HostBridgeTest, CallbacksQueuedBeforeTheGroupIsRemovedAreNotDelivered)
{
    CallbackTarget* target = newTarget();
    bridge()->registerCallback("NativeBridge", "clickSelector", target, engine::selector(&CallbackTarget::onCallback));
    _host->callBack("clickSelector", {{"btnIdx", "0"}});
    // The callback is already queued here, so the registration has to be looked at again when the
    // queue runs, not just when the host calls.
    bridge()->removeGroup("NativeBridge");
    runFrame();
    EXPECT_TRUE(target->calls.empty());
}

}  // namespace
