#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/MainThreadQueue.h"
#include "base/String.h"
#include "base/TempDataDir.h"
#include "host/AlertOverlay.h"
#include "host/DesktopHost.h"
#include "host/DialogPicture.h"
#include "host/HostBridge.h"
#include "host/WebViewOverlay.h"
#include "input/TargetedTouchDelegate.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/RenderQueue.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"

using engine::DesktopHost;
using engine::HostBridge;

namespace {

// Stores each answer as "button index/typed text", so one comparison covers both. "0/Bob" is the
// first button with text, "0/" the first button without, and "null" an answer with no dictionary.
class PressTarget : public engine::Ref {
public:
    void onClick(engine::Ref* parameters)
    {
        auto* dictionary = dynamic_cast<engine::Dictionary*>(parameters);
        presses.push_back(dictionary ? dictionary->valueForKey("btnIdx")->getText() + "/" +
                                           dictionary->valueForKey("inputText")->getText()
                                     : "null");
    }
    std::vector<std::string> presses;
};

// Stands for a game menu: it would claim every touch it is offered.
class GameTouches : public engine::TargetedTouchDelegate {
public:
    bool touchBegan(engine::Touch*) override
    {
        // Returning true claims the touch. The count therefore shows how many touches got past the
        // dialogs.
        ++began;
        return true;
    }
    int began = 0;
};

// A player's tap through the touch dispatcher, as the shell delivers it.
void tap(engine::Vec2 at, engine::Vec2 liftAt)
{
    // One touch object goes through all phases, as a real finger does. The moved phase is left out
    // when the finger lifts where it landed, so a plain tap is began followed by ended.
    engine::Touch* touch = engine::Touch::create(at);
    engine::TouchDispatcher::getInstance()->touchesBegan({touch});
    if (liftAt.x != at.x || liftAt.y != at.y) {
        touch->moveTo(liftAt);
        engine::TouchDispatcher::getInstance()->touchesMoved({touch});
    }
    engine::TouchDispatcher::getInstance()->touchesEnded({touch});
}

// A tap in one place: both points are equal, so no move is sent.
void tap(engine::Vec2 at)
{
    tap(at, at);
}

class HostOverlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Starts from a new director, so no scene or overlay is left over from an earlier test.
        // The window size is set before a dialog opens because the points used below, such as the
        // middle at 640, 360, count on 1280 by 720.
        engine::Director::destroyInstance();
        engine::Director::getInstance()->setWindowSize({1280, 720});
        engine::FileUtils::getInstance()->setSearchPaths({_data.path()});
        _host = new DesktopHost();
        HostBridge::getInstance()->setHost(std::unique_ptr<engine::Host>(_host));
        _target = new PressTarget();
        HostBridge::getInstance()->registerCallback("NativeBridge", "clickSelector", _target,
                                                    engine::selector(&PressTarget::onClick));
        // Registered for the whole test, before a dialog opens, so the dialogs have to win their
        // touches against a listener that is already there.
        engine::TouchDispatcher::getInstance()->addTargetedDelegate(&_game, -128, true);
    }
    void TearDown() override
    {
        // _game is a plain member and not reference counted, so the dispatcher must drop its
        // pointer before the fixture is destroyed.
        engine::TouchDispatcher::getInstance()->removeTargetedDelegate(&_game);
        // The host's overlays sit in the director's overlay node, so the host goes before the
        // director. Answers still queued are then run while _target exists, and the target is
        // released after that.
        HostBridge::destroyInstance();
        engine::Director::destroyInstance();
        engine::MainThreadQueue::getInstance()->runPending();
        _target->release();
        engine::FileUtils::getInstance()->setSearchPaths(_searchPaths);
    }
    static void send(const std::string& method, const nlohmann::ordered_json& params)
    {
        HostBridge::getInstance()->send(method, params.dump());
    }
    // Runs a whole director step of a sixtieth of a second. Queued answers are delivered during
    // it, so the tests need no separate call to the queue.
    static void runFrame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

    engine::AutoreleasePool _pool;
    TempDataDir _data;
    // Member initialisers run before SetUp, so this reads the old paths before SetUp replaces
    // them.
    std::vector<std::string> _searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    DesktopHost* _host = nullptr;  // owned by the bridge
    PressTarget* _target = nullptr;
    GameTouches _game;
};

TEST_F(HostOverlayTest, AnAlertIsDrawnOverTheGameAndAnsweredByTappingItsButton)
{
    send("createAlert", {{"title", "Input your name"}, {"message", ""}, {"btnTitle", "YES"},
                         {"to_be_called", "clickSelector"}, {"inputText", "Bo"}});
    send("addAlertButton", {{"btnTitle", "CANCEL"}});
    send("showAlert", {{"use_handler", "use_handler"}});
    engine::AlertOverlay* overlay = _host->getAlertOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isRunning()) << "in the director's overlay";
    ASSERT_EQ(overlay->getButtonCount(), 2u);
    // Positions have y growing upwards, so below "above the buttons" is a greater y, and the order
    // of the buttons shows in x.
    EXPECT_LT(overlay->getButtonCenter(0).x, overlay->getButtonCenter(1).x) << "buttons in the order added";

    _host->addText("b");
    EXPECT_EQ(overlay->getText(), "Bob");
    // The field lies on the panel between the title and the buttons.
    const engine::Rect field = overlay->getFieldFrame();
    EXPECT_GT(field.size.width, 0);
    EXPECT_GT(field.size.height, 0);
    EXPECT_GT(field.getMinY(), overlay->getButtonCenter(0).y) << "above the buttons";
    EXPECT_GT(field.getMaxX(), overlay->getButtonCenter(1).x) << "across the panel";
    // Visiting collects the draws of the whole screen without needing a window. The count is a
    // lower bound, so a dialog may draw more parts than those named.
    engine::RenderQueue queue;
    engine::Director::getInstance()->visit(queue);
    EXPECT_GE(queue.size(), 8u) << "shade, panel, title, field, text and two buttons with titles";

    tap({5, 5});  // on the shade, beside the panel
    EXPECT_TRUE(_host->isShowingAlert());
    // A press counts only when the finger lifts on the button it went down on. This touch starts
    // on button 0 and ends at 5, 5, so the alert stays open.
    tap(overlay->getButtonCenter(0), {5, 5});  // slid off the button before lifting
    EXPECT_TRUE(_host->isShowingAlert());
    EXPECT_EQ(_game.began, 0) << "nothing under the dialog is touched";

    tap(overlay->getButtonCenter(0));
    EXPECT_FALSE(_host->isShowingAlert());
    EXPECT_EQ(_host->getAlertOverlay(), nullptr);
    runFrame();
    EXPECT_EQ(_target->presses, std::vector<std::string>{"0/Bob"});

    // The same point that the shade took while the alert was open. Now that the alert is gone the
    // touch must reach the game, and the count goes from 0 to 1.
    tap({5, 5});
    EXPECT_EQ(_game.began, 1) << "the game gets its touches back";
}

TEST_F(HostOverlayTest, TheWebViewScrollsALongPageAndAnswersItsButton)
{
    std::string page = "<h1>Terms</h1>";
    // Enough paragraphs to overflow the view. Without an overflow the largest offset would be 0
    // and the scroll checks below would prove nothing.
    for (int i = 0; i < 80; ++i) page += "<p>Clause " + std::to_string(i) + ": the passenger keeps to the queue.</p>";
    _data.write("tc.htm", page);
    send("showWebView", {{"use_handler", "use_handler"}, {"url", "file:///android_asset/tc.htm"},
                         {"btnTitle", "ACCEPT"}, {"to_be_called", "clickSelector"}});
    engine::WebViewOverlay* overlay = _host->getWebViewOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_GT(overlay->getMaxScrollOffset(), 0) << "eighty clauses do not fit";

    engine::Vec2 middle{640, 360};
    // The finger goes from y 360 to y 460, and the page follows it one to one, so the offset grows
    // from 0 to 100.
    tap(middle, {640, 460});  // a drag upwards moves on through the page
    EXPECT_FLOAT_EQ(overlay->getScrollOffset(), 100);
    // The offset is kept between 0 and the maximum: 100 less 1000 stops at 0, and a step of a
    // million stops at the end of the page.
    _host->scrollWebView(-1000);
    EXPECT_FLOAT_EQ(overlay->getScrollOffset(), 0);
    _host->scrollWebView(1e6f);
    EXPECT_FLOAT_EQ(overlay->getScrollOffset(), overlay->getMaxScrollOffset());

    ASSERT_EQ(overlay->getButtonCount(), 1u);
    tap(overlay->getButtonCenter(0));
    EXPECT_FALSE(_host->isShowingWebView());
    runFrame();
    // A web view has no text field, so nothing follows the slash.
    EXPECT_EQ(_target->presses, std::vector<std::string>{"0/"});
    EXPECT_EQ(_game.began, 0);
}

TEST_F(HostOverlayTest, DismissingRemovesTheOverlayWithoutAnAnswer)
{
    // Both dialogs are open at once, the web view first. The alert must lie above it, which the
    // z-order check confirms.
    send("showWebView", {{"url", "file:///android_asset/missing.htm"}, {"btnTitle", "OK"}});
    send("createAlert", {{"title", "Quit?"}, {"btnTitle", "YES"}});
    send("showAlert", nlohmann::ordered_json::object());
    ASSERT_NE(_host->getAlertOverlay(), nullptr);
    ASSERT_NE(_host->getWebViewOverlay(), nullptr);
    EXPECT_GT(_host->getAlertOverlay()->getZOrder(), _host->getWebViewOverlay()->getZOrder());

    // Each call closes one dialog, the topmost first: the alert, then the web view. The third call
    // finds nothing and returns false.
    EXPECT_TRUE(_host->dismiss());
    EXPECT_EQ(_host->getAlertOverlay(), nullptr);
    EXPECT_NE(_host->getWebViewOverlay(), nullptr);
    EXPECT_TRUE(_host->dismiss());
    EXPECT_FALSE(_host->dismiss());
    // An answer would arrive only with a frame, so one has to run before the empty list means
    // anything.
    runFrame();
    EXPECT_TRUE(_target->presses.empty());
    EXPECT_TRUE(engine::Director::getInstance()->getOverlay()->getChildren().empty());
}

// Over a screen the game has veiled (an overlay of its own) a dialog lays no second veil; over a
// bare screen it lays one.
TEST_F(HostOverlayTest, TheScreenIsVeiledOnce)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runFrame();
    // The veil colour is that of a full-screen layer laid under the dialog. Alpha 0 stands for no
    // layer, 255 for one that hides what is behind it, and 200 for one that lets it show through.
    // Only the last counts as a veil, so only there does the dialog leave out its own.
    const struct {
        const char* below;
        engine::Color4B veil;  // of the game's own overlay; opaque: a backdrop, not a veil
        bool isVeiling;
    } cases[] = {
        {"a bare screen", {0, 0, 0, 0}, true},
        {"an opaque backdrop", {181, 222, 236, 255}, true},
        {"the game's veil", {181, 222, 236, 200}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        engine::Node* overlay = engine::Node::create();
        // In the bare case the overlay is still added but stays empty, so an overlay node alone
        // must not be taken for a veil.
        if (c.veil.a > 0) overlay->addChild(engine::ColorLayer::create(c.veil, 1280, 720));
        scene->addChild(overlay);
        send("createAlert", {{"title", "Quit?"}, {"btnTitle", "YES"}});
        send("showAlert", nlohmann::ordered_json::object());
        ASSERT_NE(_host->getAlertOverlay(), nullptr);
        EXPECT_EQ(_host->getAlertOverlay()->isVeiling(), c.isVeiling);
        // The dialog and the overlay are both removed before the next row. A veil left behind
        // would decide the following case too.
        EXPECT_TRUE(_host->dismiss());
        scene->removeChild(overlay);
    }
}

// The dialogs' pictures: a rounded box inside its ink outline, its title band ruled under, a button's
// shade along its bottom; nothing drawn beyond the rounded corners.
TEST(DialogPictureTest, TheBoxIsRoundedOutlinedAndBanded)
{
    // The parts are stacked inside the outline. In a box 100 high the outline takes y 97 to 100,
    // the band of 30 then reaches down to 67 and the rule of 3 down to 64, so y 80.5 is in the
    // band and y 65.5 in the rule.
    engine::DialogPicture::Look look;
    look.fill = {250, 247, 236, 255};
    look.outline = {6, 45, 83, 255};
    look.outlineWidth = 3;
    look.radius = 20;
    look.band = {200, 230, 241, 255};
    look.bandHeight = 30;
    look.rule = {255, 197, 12, 255};
    look.ruleHeight = 3;
    look.shade = {214, 224, 232, 255};
    look.shadeHeight = 10;
    const engine::Size size{200, 100};
    // Points are pixel centres, hence the halves. The corner's circle has its centre at 20, 80,
    // and the point 1.5, 98.5 is about 26 away from it, beyond the radius of 20. It is fully
    // transparent but keeps the outline's colour values.
    const struct {
        const char* where;
        engine::Vec2 at;
        engine::Color4B color;
    } cases[] = {
        {"the corner, outside the rounding", {1.5f, 98.5f}, {6, 45, 83, 0}},
        {"the left edge", {1.5f, 50.5f}, look.outline},
        {"the middle", {100.5f, 50.5f}, look.fill},
        {"the band", {100.5f, 80.5f}, look.band},
        {"the rule", {100.5f, 65.5f}, look.rule},
        {"the shade", {100.5f, 8.5f}, look.shade},
        {"the bottom edge", {100.5f, 1.5f}, look.outline},
    };
    for (const auto& c : cases) {
        const engine::Color4B shown = engine::DialogPicture::colorAt(size, look, c.at);
        // The channels are compared as whole numbers, so a failure prints them legibly.
        EXPECT_EQ((std::array<int, 4>{shown.r, shown.g, shown.b, shown.a}),
                  (std::array<int, 4>{c.color.r, c.color.g, c.color.b, c.color.a}))
            << c.where;
    }
    engine::AutoreleasePool pool;
    engine::Sprite* sprite = engine::DialogPicture::create(size, look);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelSize(), size);
    // A width of 0.2 does not come to a pixel, and create() answers with null instead of an empty
    // sprite.
    EXPECT_EQ(engine::DialogPicture::create({0.2f, 10}, look), nullptr);
}

}  // namespace
