/*
 * Drives the desktop host through the same JSON messages the game sends over the bridge, and plays
 * the user by calling the host directly. A message opens a dialog, starts a program or returns a
 * string at once, while button answers are posted to the main thread queue and reach a recording
 * target only when that queue runs. The tests therefore check first that nothing has arrived, then
 * run a frame and read the clicks. Bridge, queue and file search paths are process-wide, so the
 * fixture sets them up and puts them back around each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/MainThreadQueue.h"
#include "base/String.h"
#include "base/TempDataDir.h"
#include "host/DesktopHost.h"
#include "host/HostBridge.h"

using engine::DesktopHost;
using engine::HostBridge;

namespace {

// Receives the answers to both registered selectors and keeps a copy of each, in order of arrival,
// so a test can count them and look at their contents later.
class ClickTarget : public engine::Ref {
public:
    void onClick(engine::Ref* parameters)
    {
        // A null argument is a valid answer: the cast then gives null, and the click is stored
        // with hasParameters false and empty strings. The failed login is told apart from a button
        // press in this way.
        auto* dictionary = dynamic_cast<engine::Dictionary*>(parameters);
        Click click;
        click.hasParameters = dictionary != nullptr;
        if (dictionary) {
            click.buttonIndex = dictionary->valueForKey("btnIdx")->getText();
            // objectForKey tells a missing key from an empty text, which valueForKey alone does
            // not show. The next line reads valueForKey without a null check, also for alerts that
            // send no inputText.
            click.hasInputText = dictionary->objectForKey("inputText") != nullptr;
            click.inputText = dictionary->valueForKey("inputText")->getText();
        }
        clicks.push_back(click);
    }
    struct Click {
        bool hasParameters = false;
        std::string buttonIndex;
        bool hasInputText = false;
        std::string inputText;
    };
    std::vector<Click> clicks;
};

class DesktopHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept so that TearDown can restore the paths. During the test only the temporary
        // directory is searched, so pages and the device id file come from there.
        _searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({_data.path()});
        // The raw pointer is kept for the direct calls, while the bridge takes ownership on the
        // next line. It must not be deleted here or used once the bridge is destroyed.
        _host = new DesktopHost();
        HostBridge::getInstance()->setHost(std::unique_ptr<engine::Host>(_host));
        _target = new ClickTarget();
        // The second argument is the name that messages carry in to_be_called. A dialog answer
        // goes to clickSelector, the login answer to fbLoginSelector, and both end in the same
        // onClick.
        HostBridge::getInstance()->registerCallback("NativeBridge", "clickSelector", _target,
                                                    engine::selector(&ClickTarget::onClick));
        HostBridge::getInstance()->registerCallback("FacebookApi", "fbLoginSelector", _target,
                                                    engine::selector(&ClickTarget::onClick));
    }
    void TearDown() override
    {
        // The order matters: the bridge goes first and takes the host with it, then answers still
        // queued are run while _target exists, and only then is the target released.
        HostBridge::destroyInstance();
        engine::MainThreadQueue::getInstance()->runPending();
        _target->release();
        engine::FileUtils::getInstance()->setSearchPaths(_searchPaths);
    }
    // Parameters travel as JSON text. The default is an empty object, so methods without
    // parameters still receive valid JSON.
    static std::string send(const std::string& method, const nlohmann::ordered_json& params = nlohmann::ordered_json::object())
    {
        return HostBridge::getInstance()->send(method, params.dump());
    }
    static void runFrame() { engine::MainThreadQueue::getInstance()->runPending(); }

    engine::AutoreleasePool _pool;
    TempDataDir _data;
    std::vector<std::string> _searchPaths;
    DesktopHost* _host = nullptr;  // owned by the bridge
    ClickTarget* _target = nullptr;
};

TEST_F(DesktopHostTest, AnAlertWithATextFieldAnswersWithTheTypedText)
{
    // An alert is built in three steps: createAlert sets the texts and the first button, each
    // addAlertButton appends one more, and showAlert puts it on screen. The inputText key is what
    // gives it a text field, here filled with "Ann".
    send("createAlert", {{"title", "Input your name"}, {"message", ""}, {"btnTitle", "YES"},
                         {"use_handler", "use_handler"}, {"to_be_called", "clickSelector"}, {"inputText", "Ann"}});
    send("addAlertButton", {{"use_handler", "use_handler"}, {"btnTitle", "CANCEL"}, {"to_be_called", "clickSelector"}});
    EXPECT_FALSE(_host->isShowingAlert()) << "prepared, not shown yet";
    send("showAlert", {{"use_handler", "use_handler"}});

    ASSERT_TRUE(_host->isShowingAlert());
    EXPECT_EQ(_host->getAlert().title, "Input your name");
    EXPECT_EQ(_host->getAlert().buttons, (std::vector<std::string>{"YES", "CANCEL"}));
    EXPECT_TRUE(_host->wantsTextInput());
    EXPECT_EQ(_host->getAlert().text, "Ann");

    // Traced: "Ann" becomes "Annieé", the first removal leaves "Annie", the second "Anni", and
    // "ka" then makes "Annika". Removing by byte would leave half of the é behind.
    _host->addText("ie\xC3\xA9");  // "ieé"
    _host->removeLastCharacter();  // the whole two-byte é
    _host->removeLastCharacter();
    _host->addText("\n\tka");      // keys, not text
    EXPECT_EQ(_host->getAlert().text, "Annika");

    // The alert has buttons 0 and 1, so index 5 must neither close it nor queue an answer.
    _host->pressAlertButton(5);
    EXPECT_TRUE(_host->isShowingAlert()) << "no such button";
    _host->pressAlertButton(0);
    EXPECT_FALSE(_host->isShowingAlert());
    EXPECT_TRUE(_target->clicks.empty()) << "answers arrive on the next frame";
    runFrame();
    ASSERT_EQ(_target->clicks.size(), 1u);
    EXPECT_EQ(_target->clicks[0].buttonIndex, "0");
    EXPECT_TRUE(_target->clicks[0].hasInputText);
    EXPECT_EQ(_target->clicks[0].inputText, "Annika");
}

TEST_F(DesktopHostTest, AnAlertWithoutATextFieldSendsNoTextAndTheBackKeyDismissesIt)
{
    send("createAlert", {{"title", "Quit?"}, {"message", ""}, {"btnTitle", "YES"}, {"to_be_called", "clickSelector"}});
    send("addAlertButton", {{"btnTitle", "CANCEL"}});
    send("showAlert");
    EXPECT_FALSE(_host->wantsTextInput());
    // Without a text field typed text has nowhere to go, and the answer below must carry no
    // inputText key at all, not an empty one.
    _host->addText("ignored");
    _host->pressAlertButton(1);
    runFrame();
    ASSERT_EQ(_target->clicks.size(), 1u);
    EXPECT_EQ(_target->clicks[0].buttonIndex, "1");
    EXPECT_FALSE(_target->clicks[0].hasInputText);

    send("createAlert", {{"title", "Quit?"}, {"btnTitle", "YES"}});
    send("showAlert");
    // dismiss() returns whether it closed something, so the second call in a row gives false.
    EXPECT_TRUE(_host->dismiss());
    EXPECT_FALSE(_host->dismiss());
    runFrame();
    EXPECT_EQ(_target->clicks.size(), 1u) << "a dismissed alert answers nothing";

    // No createAlert comes before this, so there is nothing prepared to show.
    send("showAlert");
    EXPECT_FALSE(_host->isShowingAlert()) << "a shown alert is used up";
}

// Enter and Space stand for the first button (yes, OK, accept) of the
// dialog on top.
TEST_F(DesktopHostTest, ConfirmingPressesTheTopDialogsFirstButton)
{
    // With no dialog open confirm() reports false, which leaves the key free for other use by the
    // caller.
    EXPECT_FALSE(_host->confirm());
    send("createAlert", {{"title", "Quit?"}, {"btnTitle", "YES"}, {"to_be_called", "clickSelector"}});
    send("addAlertButton", {{"btnTitle", "CANCEL"}});
    send("showAlert");
    EXPECT_TRUE(_host->confirm());
    runFrame();
    ASSERT_EQ(_target->clicks.size(), 1u);
    EXPECT_EQ(_target->clicks[0].buttonIndex, "0");
    EXPECT_FALSE(_host->isShowingAlert());
    // The page does not exist, yet the view opens with its button, so the player can still leave
    // it.
    send("showWebView", {{"url", "file:///android_asset/missing.htm"}, {"btnTitle", "OK"}});
    EXPECT_TRUE(_host->confirm());
    EXPECT_FALSE(_host->isShowingWebView());
    EXPECT_FALSE(_host->confirm());
}

TEST_F(DesktopHostTest, TheWebViewShowsAnAssetPageAsTextAndAnswersItsButton)
{
    // The page covers what the reduction has to do: drop the head with its title and style, decode
    // &amp;, part the blocks by blank lines and turn list items into bullets.
    _data.write("tc.htm",
                "<html><head><title>T</title><style>p{}</style></head><body><h1>Terms</h1>"
                "<p>Play &amp; enjoy.</p><ul><li>One</li><li>Two</li></ul></body></html>");
    send("showWebView", {{"use_handler", "use_handler"}, {"url", "file:///android_asset/tc.htm"},
                         {"btnTitle", "ACCEPT"}, {"to_be_called", "clickSelector"}});
    ASSERT_TRUE(_host->isShowingWebView());
    EXPECT_EQ(_host->getWebPage().buttonTitle, "ACCEPT");
    EXPECT_EQ(_host->getWebPage().text, "Terms\n\nPlay & enjoy.\n\n\xE2\x80\xA2 One\n\xE2\x80\xA2 Two");

    _host->pressWebViewButton();
    runFrame();
    ASSERT_EQ(_target->clicks.size(), 1u);
    EXPECT_EQ(_target->clicks[0].buttonIndex, "0");
}

TEST_F(DesktopHostTest, TheWebViewShowsOnlyTheGamesOwnAssets)
{
    // The search path is narrowed to inner/, which puts secret.htm one level above it. A plain
    // join of the "../" address with that path would find the file.
    std::filesystem::create_directories(_data.path() + "inner");
    _data.write("secret.htm", "<p>private</p>");
    engine::FileUtils::getInstance()->setSearchPaths({_data.path() + "inner/"});
    // One address climbs out of the assets, one names a missing asset, and two use other schemes
    // or places. Each must still open a view that can be dismissed, without the private text.
    for (const char* url : {"file:///android_asset/../secret.htm", "file:///android_asset/missing.htm",
                            "file:///etc/hostname", "javascript:alert(1)"}) {
        send("showWebView", {{"url", url}, {"btnTitle", "OK"}});
        ASSERT_TRUE(_host->isShowingWebView()) << url;
        EXPECT_EQ(_host->getWebPage().text.find("private"), std::string::npos) << url;
        EXPECT_TRUE(_host->dismiss());
    }
}

TEST_F(DesktopHostTest, DeviceFactsAndTheUnavailableSocialSession)
{
    // A UUID in text form has 36 characters. Its version digit is at index 14, after eight digits,
    // a hyphen, four digits and a second hyphen.
    std::string id = send("getOpenUDID");
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4') << "a random (version 4) UUID";
    EXPECT_EQ(send("getOpenUDID"), id);
    EXPECT_EQ(_data.read(DesktopHost::deviceIdFileName), id + "\n");
    // A second host on the same data directory stands for the next run: it must read the stored id
    // rather than make a new one.
    DesktopHost another;
    EXPECT_EQ(another.getDeviceId(), id) << "kept across runs";

    // A file whose content is not an id counts as no id, so a new one is made in its place.
    _data.write(DesktopHost::deviceIdFileName, "not an id");
    DesktopHost afterDamage;
    std::string replaced = afterDamage.getDeviceId();
    EXPECT_NE(replaced, id);
    EXPECT_EQ(replaced.size(), 36u);

    // rfind with start 0 looks only at the beginning, so this checks the prefix and leaves the
    // release text open.
    EXPECT_EQ(send("getOSVersion").rfind("Linux ", 0), 0u);
    EXPECT_EQ(send("isSessionValid"), "0");
    EXPECT_EQ(send("accessToken"), "");
    EXPECT_EQ(send("fbLogout", {{"use_handler", "use_handler"}}), "");
    // The call returns an empty string at once. The outcome comes separately, as a null argument
    // to the login selector on the next frame.
    EXPECT_EQ(send("fbLogin", {{"to_be_called", "fbLoginSelector"}, {"use_handler", "use_handler"}}), "");
    runFrame();
    ASSERT_EQ(_target->clicks.size(), 1u);
    EXPECT_FALSE(_target->clicks[0].hasParameters) << "the login ends without a profile";
}

TEST_F(DesktopHostTest, WebAddressesReachTheLauncherAsOneArgumentWithoutAShell)
{
    std::string script = _data.path() + "launcher";
    std::string record = _data.path() + "launched";
    // The script records how many arguments it got and the first of them. It writes to a .tmp file
    // and then renames it, so the waiting loop below cannot see a half-written record.
    _data.write("launcher", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + ".tmp' && mv '" + record +
                                ".tmp' '" + record + "'\n");
    chmod(script.c_str(), 0755);
    _host->getUrlOpener().setProgram(script);

    // The space would split the address in a shell, and the semicolon, $(id) and backticks would
    // start commands, one of them creating "pwned". The whole text must arrive as one argument
    // instead.
    std::string url = "https://example.org/a b?q=1;touch${IFS}" + _data.path() + "pwned&r=$(id)`id`";
    EXPECT_EQ(send("openURL", {{"url", url}}), "1");
    // The launcher runs as a separate process, so its record appears some time after openURL has
    // returned. Polling ends after ten seconds at the latest.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!_data.exists("launched") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(_data.read("launched"), "1|" + url);
    EXPECT_FALSE(_data.exists("pwned"));

    // "0" means nothing was opened, both for an address that is not a web address and for a
    // program that cannot be started.
    EXPECT_EQ(send("openURL", {{"url", "file:///etc/passwd"}}), "0");
    _host->getUrlOpener().setProgram("no-such-launcher-here");
    EXPECT_EQ(send("openURL", {{"url", "https://example.org/"}}), "0");
}

}  // namespace
