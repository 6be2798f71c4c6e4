#include <gtest/gtest.h>

#include <memory>

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/LogCapture.h"
#include "base/MainThreadQueue.h"
#include "base/String.h"
#include "host/HostBridge.h"
#include "host/ScriptedHost.h"
#include "network/FacebookApi.h"
#include "network/NativeBridge.h"
#include "network/NativeBridgeReceiver.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

// Keeps the presses in arrival order, index with input text, so a test can check both what was
// delivered and that nothing came twice.
struct AlertScreen : AlertViewDelegate {
    void alertViewClickedButtonAtIndex(int index, const std::string& input) override
    {
        presses.emplace_back(index, input);
    }
    std::vector<std::pair<int, std::string>> presses;
};

struct WebViewScreen : WebViewDelegate {
    void webViewClickedButtonAtIndex(int index) override { presses.push_back(index); }
    std::vector<int> presses;
};

class LoginTarget : public engine::Ref {
public:
    LoginTarget() = default;
    void onLogin(engine::Ref* result)
    {
        ++calls;
        // A null result and a result of another type both fail this cast, so either one leaves
        // "(none)" as the name; the call has been counted by then.
        auto* profile = dynamic_cast<engine::Dictionary*>(result);
        name = profile ? profile->valueForKey("name")->getText() : "(none)";
    }
    int calls = 0;
    std::string name;
};

class NativeBridgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto host = std::make_unique<engine::ScriptedHost>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        _host = host.get();
        engine::HostBridge::getInstance()->setHost(std::move(host));
    }
    void TearDown() override { engine::HostBridge::destroyInstance(); }

    void press(const OrderedJson& parameters)
    {
        // The name matches the to_be_called value sent with the buttons. The queue has to run
        // before a test looks at its delegate, and the drain comes last because the pool holds the
        // parameters being delivered.
        _host->callBack("clickSelector", parameters);
        engine::MainThreadQueue::getInstance()->runPending();
        _pool.drain();
    }

    engine::AutoreleasePool _pool;          // the delivered parameters go here
    engine::ScriptedHost* _host = nullptr;  // owned by the bridge
};

}  // namespace

TEST_F(NativeBridgeTest, QuitAlertNumbersItsButtonsInOrder)
{
    AlertScreen menu;
    NativeBridge::createAlert("QUIT_GAME", "", "YES");
    // The button passed to createAlert already has index 0, so the first added one is 1.
    EXPECT_EQ(NativeBridge::addAlertButton("CANCEL"), 1);
    NativeBridge::showAlert(&menu);

    const auto& messages = _host->getMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].method, "createAlert");
    // An ordered_json object compares as a sequence, so key order counts: btnTitle stands before
    // use_handler here but after it in addAlertButton.
    EXPECT_EQ(messages[0].params, (OrderedJson{{"title", "QUIT_GAME"},
                                               {"message", ""},
                                               {"btnTitle", "YES"},
                                               {"use_handler", "use_handler"},
                                               {"to_be_called", "clickSelector"}}));
    EXPECT_EQ(messages[1].method, "addAlertButton");
    EXPECT_EQ(messages[1].params, (OrderedJson{{"use_handler", "use_handler"},
                                               {"btnTitle", "CANCEL"},
                                               {"to_be_called", "clickSelector"}}));
    EXPECT_EQ(messages[2].method, "showAlert");
    EXPECT_EQ(messages[2].params, (OrderedJson{{"use_handler", "use_handler"}}));

    // The index travels as text and reaches the delegate as an int; with no inputText in the
    // answer, the input is an empty string.
    press({{"btnIdx", "0"}});
    ASSERT_EQ(menu.presses.size(), 1u);
    EXPECT_EQ(menu.presses[0], (std::pair<int, std::string>{0, ""}));
}

TEST_F(NativeBridgeTest, NameAlertCarriesItsInputBothWays)
{
    AlertScreen settings;
    NativeBridge::createAlert("Input_Your_Name", "", "YES", std::string("Ann"));
    NativeBridge::showAlert(&settings);
    EXPECT_EQ(_host->getMessages("createAlert").at(0).params["inputText"], "Ann");
    press({{"btnIdx", "0"}, {"inputText", "Bob"}});
    ASSERT_EQ(settings.presses.size(), 1u);
    EXPECT_EQ(settings.presses[0], (std::pair<int, std::string>{0, "Bob"}));
}

TEST_F(NativeBridgeTest, AlertAfterAWebViewTakesThePressAlone)
{
    WebViewScreen title;
    AlertScreen menu;
    NativeBridge::showWebView("file:///android_asset/tc.htm", engine::Rect(0, 0, 1024, 768), "ACCEPT",
                              &title);
    EXPECT_EQ(_host->getMessages("showWebView").at(0).params,
              (OrderedJson{{"use_handler", "use_handler"},
                           {"url", "file:///android_asset/tc.htm"},
                           {"btnTitle", "ACCEPT"},
                           {"to_be_called", "clickSelector"},
                           {"lang", "PAGE_LANGUAGE"}}));
    press({{"btnIdx", "0"}});
    EXPECT_EQ(title.presses, std::vector<int>{0});

    NativeBridge::createAlert("QUIT_GAME", "", "YES");
    NativeBridge::addAlertButton("CANCEL");
    NativeBridge::showAlert(&menu);
    press({{"btnIdx", "1"}});
    EXPECT_EQ(title.presses, std::vector<int>{0});
    ASSERT_EQ(menu.presses.size(), 1u);
    EXPECT_EQ(menu.presses[0].first, 1);
}

TEST_F(NativeBridgeTest, PressAfterTheScreenWentReachesNobody)
{
    {
        // The screen lives only in this inner block, so it is already destroyed when the press
        // arrives; a pointer kept by the receiver would dangle.
        WebViewScreen title;
        NativeBridge::showWebView("file:///android_asset/tc.htm", engine::Rect(), "ACCEPT", &title);
    }
    press({{"btnIdx", "0"}});
    EXPECT_EQ(NativeBridgeReceiver::getInstance()->getWebViewDelegate(), nullptr);
}

TEST_F(NativeBridgeTest, LoginWithoutUiSendsNothing)
{
    auto* settings = new LoginTarget();
    EXPECT_FALSE(FacebookApi::login(false, nullptr, nullptr));
    EXPECT_TRUE(_host->getMessages().empty());

    EXPECT_TRUE(FacebookApi::login(true, settings, engine::selector(&LoginTarget::onLogin)));
    ASSERT_EQ(_host->getMessages().size(), 1u);
    EXPECT_EQ(_host->getMessages()[0].method, "fbLogin");
    EXPECT_EQ(_host->getMessages()[0].params,
              (OrderedJson{{"to_be_called", "fbLoginSelector"}, {"use_handler", "use_handler"}}));
    _host->callBack("fbLoginSelector", {{"name", "Ann"}, {"id", "1000123"}});
    // Both answers are given before the queue runs, and both must arrive. The one without
    // parameters comes second, so its "(none)" replaces the name from the first.
    _host->callBack("fbLoginSelector");
    engine::MainThreadQueue::getInstance()->runPending();
    _pool.drain();
    EXPECT_EQ(settings->calls, 2);
    EXPECT_EQ(settings->name, "(none)");

    FacebookApi::logout();
    EXPECT_EQ(_host->getMessages("fbLogout").at(0).params, (OrderedJson{{"use_handler", "use_handler"}}));
    settings->release();
}

TEST_F(NativeBridgeTest, SessionIsOpenOnlyOnOneAndTheTokenIsNeverLogged)
{
    engine::LogCapture capture;
    struct Case {
        const char* answer;
        bool isOpen;
    };
    // Only "1" counts as open; an empty answer and "0" are both closed. The loop therefore logs
    // one line with ":1", which the count below relies on.
    for (const Case& c : {Case{"", false}, Case{"0", false}, Case{"1", true}}) {
        _host->setAnswer("isSessionValid", c.answer);
        EXPECT_EQ(FacebookApi::isFacebookLoggedIn(), c.isOpen) << "answer '" << c.answer << "'";
    }
    EXPECT_EQ(capture.countContaining("isFacebookLoggedIn:1"), 1u);
    EXPECT_EQ(_host->getMessages("isSessionValid").at(0).params, OrderedJson::object());

    _host->setAnswer("accessToken", "EAAB-secret-token");
    EXPECT_EQ(FacebookApi::accessToken(), "EAAB-secret-token");
    _host->setAnswer("getOpenUDID", "device-1");
    _host->setAnswer("getOSVersion", "Linux 6.1");
    EXPECT_EQ(NativeBridge::getOpenUDID(), "device-1");
    EXPECT_EQ(NativeBridge::getOSVersion(), "Linux 6.1");
    FacebookApi::requestMe(nullptr, nullptr);
    EXPECT_EQ(capture.countContaining("requestMe"), 1u);
    // The capture has been running since the top of the test, so this covers the token request and
    // the calls after it.
    EXPECT_EQ(capture.countContaining("EAAB-secret-token"), 0u);
}
