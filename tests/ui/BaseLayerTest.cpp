/*
 * Checks who receives a back or menu key press on a layer, and how a scene's own base layer joins
 * in. The probe classes append their name and the kind of sender to one shared list, so a test can
 * compare both the receiver and the order of calls. The fixture empties that list and drops the
 * director before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Create.h"
#include "base/LogCapture.h"
#include "input/KeypadDispatcher.h"
#include "scene/Director.h"
#include "ui/BaseLayer.h"
#include "ui/BaseScene.h"

using namespace engine;

namespace {

// Who was clicked, with which sender, in order.
std::vector<std::string> clicks;

std::string describe(const std::string& who, Ref* sender)
{
    // Only whether a sender was passed is recorded, not which node it was.
    return who + (sender ? ":button" : ":null");
}

class ProbeLayer : public BaseLayer {
public:
    static ProbeLayer* create(std::string name)
    {
        // The name is assigned after creation, so it is still empty while the object is being
        // initialised.
        auto* layer = createObject<ProbeLayer>();
        if (layer) layer->name = std::move(name);
        return layer;
    }
    void onBtnClick(Ref* sender) override { clicks.push_back(describe(name, sender)); }
    void onCallBack(Ref* sender) { clicks.push_back(describe("callback", sender)); }
    std::string name;
};

class ProbeScene : public BaseScene {
public:
    static ProbeScene* create() { return createObject<ProbeScene>(); }
    void onBtnClick(Ref* sender) override { clicks.push_back(describe("scene", sender)); }
};

class BaseLayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        clicks.clear();
    }
    void TearDown() override
    {
        // The director goes first and the pool is drained after it, so autoreleased nodes are let
        // go once no director holds the running scene.
        Director::destroyInstance();
        pool.drain();
    }
    AutoreleasePool pool;
};

}  // namespace

// Each row removes the handler that won in the row before it, which shows the order of precedence:
// scene, layer, callback, then the layer itself. Only the callback receives no sender, even when a
// button is set.
TEST_F(BaseLayerTest, BackKeyTakesTheFirstHandlerSetThenLogs)
{
    const struct {
        const char* name;
        bool hasScene, hasLayer, hasCallBack, hasButton;
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing set", false, false, false, false, {}},
        {"scene and layer: the scene", true, true, true, true, {"scene:button"}},
        {"layer", false, true, true, true, {"delegate:button"}},
        {"callback gets a null sender", false, false, true, true, {"callback:null"}},
        {"only a click node: the layer itself", false, false, false, true, {"own:button"}},
    };
    for (const auto& c : cases) {
        clicks.clear();
        ProbeLayer* layer = ProbeLayer::create("own");
        ProbeLayer* delegate = ProbeLayer::create("delegate");
        ProbeScene* scene = ProbeScene::create();
        Node* button = c.hasButton ? Node::create() : nullptr;
        if (c.hasLayer) layer->setClickDelegate(delegate, button);
        if (c.hasScene) layer->setClickDelegate(scene, button);
        if (c.hasCallBack) layer->setCallBack(delegate, selector(&ProbeLayer::onCallBack));
        // The cast picks the overload taking a layer, since a bare nullptr would not say which
        // delegate type is meant. This also runs in the callback row, where the callback still
        // comes before the layer's own handler.
        if (!c.hasScene && !c.hasLayer && c.hasButton)
            layer->setClickDelegate(static_cast<BaseLayer*>(nullptr), button);
        // Capturing starts after the setup, and the whole list is compared, so a press must log
        // exactly one line, even with nothing set.
        LogCapture log;
        layer->keyBackClicked();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clicks, c.expected);
        EXPECT_EQ(log.getLines(), std::vector<std::string>{"BACK clicked!"});
    }
}

TEST_F(BaseLayerTest, MenuKeyOnlyLogs)
{
    ProbeLayer* layer = ProbeLayer::create("own");
    // The layer has a working click delegate, so the empty click list shows that the menu key does
    // not use it.
    layer->setClickDelegate(layer, Node::create());
    LogCapture log;
    layer->keyMenuClicked();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(log.getLines(), std::vector<std::string>{"MENU clicked!"});
}

TEST_F(BaseLayerTest, SceneCarriesOneBaseLayerBelowItsContentThatTheRunningSceneBacksInto)
{
    ProbeScene* scene = ProbeScene::create();
    // The base layer is already there when the scene is created, so content added later comes
    // after it, at index 1.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], scene->getBaseLayer());
    Node* content = Node::create();
    scene->addChild(content);
    EXPECT_EQ(scene->getChildren()[1], content);

    Node* back = Node::create();
    scene->addChild(back);
    scene->setClickDelegate(scene, back);
    // The base layer takes key presses only once the scene is running, so this is checked before
    // and after the first main loop step.
    EXPECT_FALSE(KeypadDispatcher::getInstance()->hasDelegate(scene->getBaseLayer()));
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(0);
    EXPECT_TRUE(KeypadDispatcher::getInstance()->hasDelegate(scene->getBaseLayer()));

    // An overlay layer and the scene below both take the same press.
    ProbeLayer* overlay = ProbeLayer::create("overlay");
    overlay->setClickDelegate(overlay, Node::create());
    scene->addChild(overlay);
    KeypadDispatcher::getInstance()->backClicked();
    EXPECT_EQ(clicks, (std::vector<std::string>{"scene:button", "overlay:button"}));
}
