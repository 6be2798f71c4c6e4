/*
 * Tests how a layer's touch and keypad switches follow its life in a scene, and what a color layer
 * draws. A switch set beforehand takes effect when the layer enters the running scene and is
 * undone when it leaves, so registration depends on both the switch and the scene. The fixture
 * clears the director and both dispatchers first, since all three are singletons, and its run
 * method brings a scene to the running state that these tests need.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Create.h"
#include "input/KeypadDispatcher.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/RenderQueue.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

// The log must be set before any input arrives, since the handlers use it unchecked; makeLayer
// does so. A group of touches is logged as one entry, however many it holds.
struct RecordingLayer : Layer {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void touchesBegan(const std::vector<Touch*>& touches) override { log->push_back(name + ":touches"); }
    void keyBackClicked() override { log->push_back(name + ":back"); }
    void keyMenuClicked() override { log->push_back(name + ":menu"); }
};

RecordingLayer* makeLayer(const std::string& name, std::vector<std::string>* log)
{
    auto* layer = createObject<RecordingLayer>();
    layer->name = name;
    layer->log = log;
    return layer;
}

class LayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        TouchDispatcher::getInstance()->removeAllDelegates();
        KeypadDispatcher::getInstance()->removeAllDelegates();
    }
    void TearDown() override
    {
        // The director lets go of its scene first, so that draining the pool can then free the
        // scene and its layers.
        Director::destroyInstance();
        pool.drain();
    }
    // Makes `scene` the running one.
    void run(Scene* scene)
    {
        Director::getInstance()->runWithScene(scene);
        // The step of zero seconds makes the director take up the scene without moving time on.
        Director::getInstance()->mainLoop(0);
    }
    AutoreleasePool pool;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(LayerTest, InputSwitchesRegisterOnlyWhileTheLayerIsInTheRunningScene)
{
    Scene* scene = Scene::create();
    RecordingLayer* layer = makeLayer("screen", &log);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    // The switches are on, but the scene is not running yet, so neither dispatcher knows the
    // layer.
    EXPECT_FALSE(TouchDispatcher::getInstance()->hasStandardDelegate(layer));
    EXPECT_FALSE(KeypadDispatcher::getInstance()->hasDelegate(layer));

    run(scene);
    EXPECT_TRUE(TouchDispatcher::getInstance()->hasStandardDelegate(layer));
    EXPECT_TRUE(KeypadDispatcher::getInstance()->hasDelegate(layer));
    // A layer given no size of its own fills the window.
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getWindowSize());

    // Inside the running scene a switch acts at once, with no need to leave and enter again.
    layer->setTouchEnabled(false);
    EXPECT_FALSE(TouchDispatcher::getInstance()->hasStandardDelegate(layer));
    layer->setTouchEnabled(true);
    // Leaving the scene must unregister from both dispatchers, or they would go on calling a layer
    // that may be deleted.
    layer->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::getInstance()->hasStandardDelegate(layer));
    EXPECT_FALSE(KeypadDispatcher::getInstance()->hasDelegate(layer));
}

TEST_F(LayerTest, BackKeyReachesTheScreenAndItsOverlaysInOrderOfEntering)
{
    Scene* scene = Scene::create();
    RecordingLayer* screen = makeLayer("screen", &log);
    screen->setKeypadEnabled(true);
    screen->setTouchEnabled(true);
    scene->addChild(screen);
    run(scene);
    RecordingLayer* overlay = makeLayer("overlay", &log);
    overlay->setKeypadEnabled(true);
    // Added when the scene is already running, the overlay enters and registers at once, after the
    // screen. That puts it second for back and menu.
    screen->addChild(overlay);

    KeypadDispatcher::getInstance()->backClicked();
    KeypadDispatcher::getInstance()->menuClicked();
    Touch* touch = Touch::create({5, 5});
    TouchDispatcher::getInstance()->touchesBegan({touch});
    // The overlay never switched touches on, so the touch is logged for the screen alone.
    const std::vector<std::string> expected = {"screen:back", "overlay:back", "screen:menu", "overlay:menu",
                                               "screen:touches"};
    EXPECT_EQ(log, expected);
}

TEST_F(LayerTest, ColorLayerDrawsOneSolidQuadWithItsOpacity)
{
    ColorLayer* shade = ColorLayer::create({181, 222, 236, 200}, 300, 100);
    shade->setPosition(10, 20);
    RenderQueue queue;
    // Visiting with the identity transform leaves the layer's own position as the only offset in
    // the corners.
    shade->visit(queue, AffineTransform::identity());
    ASSERT_EQ(queue.size(), 1u);
    const DrawQuad& quad = queue.getQuads()[0];
    // A plain color needs no texture, so the quad carries none, and the layer's opacity travels as
    // the alpha of 200.
    EXPECT_EQ(quad.texture, nullptr);
    EXPECT_EQ(quad.color, (Color4B{181, 222, 236, 200}));
    EXPECT_EQ(quad.corners[0], Vec2(10, 20));
    // Corner 0 is the position and corner 3 the one diagonally opposite: 10 + 300 = 310 and 20 +
    // 100 = 120.
    EXPECT_EQ(quad.corners[3], Vec2(310, 120));
    // Created without a size, the layer takes that of the window.
    EXPECT_EQ(ColorLayer::create({0, 0, 0, 255})->getContentSize(), Director::getInstance()->getWindowSize());
}
