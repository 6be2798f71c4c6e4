// The game screen over the shipped bundle and the generated art: layout on
// every window shape, touches on a wide window and away from the first car,
// overlays during the slide in, what a pause freezes, the end of a game
// inside a frame, single presses, the keyboard and the wheel, and clean-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "GameApp.h"
#include "ScreenCatalog.h"
#include "analytics/AnalyticsReporter.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "actions/Action.h"
#include "base/Array.h"
#include "base/AssertReporter.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/OrderedSet.h"
#include "base/RandomSource.h"
#include "base/String.h"
#include "base/TempDataDir.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LanguageFrameName.h"
#include "data/LineData.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "game/GameSnapshot.h"
#include "game/LoadGameScene.h"
#include "game/Passenger.h"
#include "game/PauseScene.h"
#include "http/HttpClient.h"
#include "input/KeypadDispatcher.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SlideInTransition.h"
#include "scene/Sprite.h"
#include "scenes/NoticeScene.h"
#include "scenes/ScreenExits.h"
#include "shell/SceneRegistry.h"
#include "text/Label.h"
#include "ui/SpriteButton.h"

using namespace engine;

namespace {

// Drives the real game screen through the engine's process-wide singletons, with the shipped
// assets and silent sound. SetUp puts those singletons into a known state, start() runs the game
// scene of stage 1, and step() moves time on by calling the director's main loop, so nothing waits
// on the clock. Input goes in through the touch and keypad dispatchers by way of Touches and
// press(), and results are read back from the layer, its model, the log or the assert reporter. A
// layer pointer is borrowed from the running scene and is gone once the director is destroyed,
// which the tests with several cases do at the end of each round.
class GameLayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
        // The search paths belong to the process, so they are kept here and put back in TearDown.
        // Settings and stage data are dropped after the switch, so that nothing read under the
        // earlier paths stays in use.
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({DWELL_ASSET_DIR});
        GlobalSetting::unload();
        DataManager::destroyInstance();
        LanguageFrameName::install();
        // Three separate generators are seeded: the engine's own, the one behind rand() and the
        // one behind drand48(). Leaving one out would let passengers differ from run to run, and
        // several tests wait for a passenger in a particular state.
        RandomSource::getInstance()->seed(11);
        std::srand(11);
        srand48(11);
        // Starts the list of reports afresh, since tests here expect a count of 0 or search the
        // messages for missing pictures.
        AssertReporter::destroyInstance();
        // start() makes the game scene by its registered name "game", so the registration has to
        // come before it.
        registerGameScreens();
    }

    // A stage record held for the test, as the catalogue holds its stages
    // for the game screen, which only borrows its stage.
    LineData* heldStage()
    {
        // The extra reference keeps the record alive past the autorelease pool, which a frame
        // drains. TearDown gives back one reference per entry.
        stages.push_back(retained(LineData::create()));
        return stages.back();
    }

    void TearDown() override
    {
        // The director goes before the stages are released, because its scenes only borrow their
        // stage and would otherwise be left with a pointer to a freed record while they are torn
        // down.
        Director::destroyInstance();
        for (LineData* stage : stages) stage->release();
        stages.clear();
        // The result board uploads the score and reports analytics on threads
        // of their own, which write into the data directory: done before it goes.
        HttpClient::destroyInstance();
        AnalyticsReporter::destroyInstance();
        // The picture caches are shared by the process. Frames left from one test would still be
        // found by the next, and a test that expects a picture to be missing would then depend on
        // the order of the tests.
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        AnimationCache::getInstance()->removeAllAnimations();
        TextureCache::getInstance()->removeAllTextures();
        DataManager::destroyInstance();
        GlobalSetting::unload();
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        RandomSource::destroyInstance();
    }

    // The factor times the window height is 768 for any window: 768 / 720 is about 1.067 and 768 /
    // 1024 is 0.75. The height must not be zero.
    static void setWindow(Size window)
    {
        Director* director = Director::getInstance();
        director->setWindowSize(window);
        director->setContentScaleFactor(768 / window.height);
    }

    // The game of stage 1 running in a window of that size.
    GameLayer* start(Size window)
    {
        // The window size is set before the scene is made, since the layer takes its layout from
        // it. The one frame that follows puts the scene on show before the caller reads the layer.
        setWindow(window);
        Director::getInstance()->runWithScene(SceneRegistry::getInstance()->create("game", "1", true));
        step(1);
        return GameLayer::sharedGame();
    }

    // Time is simulated: with the default step 60 frames make one second, while step(200, 0.05f)
    // plays ten seconds in 200 frames. Tests use the coarse step to get through long stretches
    // quickly.
    static void step(int frames, float dt = 1.0f / 60)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
    }

    // Every passenger but the kept ones stops where nobody touches.
    static void clearPlatform(GameLayer* layer, const std::vector<Passenger*>& kept = {})
    {
        for (Ref* object : *layer->getGame()->getPassengers()) {
            auto* passenger = static_cast<Passenger*>(object);
            // The kept passengers lose their actions too and so stand still where the test is
            // going to touch them. The others also move far off the platform, so that they cannot
            // catch the finger instead.
            passenger->removeActions();
            if (std::find(kept.begin(), kept.end(), passenger) == kept.end())
                passenger->setPosition({-5000, -5000});
        }
    }

    // Goes through the platform layer's present transform, which covers both the left margin of a
    // wide window and the scroll to another car. The point has to be worked out again after a
    // scroll.
    static Vec2 windowPointOf(const GameLayer* layer, Vec2 platformPoint)
    {
        return layer->getPlatformLayer()->convertToWorldSpace(platformPoint);
    }

    // The result is in the coordinates of the node's parent, as the bounding box is. It serves as
    // a window point only where those two agree, as for the screen's buttons; for something on the
    // platform use windowPointOf.
    static Vec2 centreOf(Node* node)
    {
        const Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    // Looks at direct children only, so it has to be given the scene and not the layer: the pause
    // overlay hangs on the scene, beside the game layer.
    static int countPauseOverlays(Node* scene)
    {
        int count = 0;
        for (Node* child : scene->getChildren()) count += dynamic_cast<PauseScene*>(child) != nullptr;
        return count;
    }

    // As a member it outlives TearDown, so the directory is still there while the uploading and
    // reporting threads are brought to an end.
    TempDataDir data;
    std::vector<std::string> savedSearchPaths;
    std::vector<LineData*> stages;  // retained
};

// A set of fingers addressed by their place in the list. The touches are retained for the lifetime
// of the object, because the same touch must be sent again when it moves and when it ends. Going
// out of scope releases them but sends no end, so a test has to call ended() itself.
struct Touches {
    explicit Touches(std::initializer_list<Vec2> points)
    {
        for (Vec2 point : points) touches.push_back(retained(Touch::create(point)));
    }
    ~Touches()
    {
        for (Touch* touch : touches) touch->release();
    }
    // Sends the fingers down together in one call, so with two points the dispatcher gets both in
    // a single event.
    void began() { TouchDispatcher::getInstance()->touchesBegan(touches); }
    void moveTo(std::size_t index, Vec2 point)
    {
        // The touch takes its new point before it is dispatched, and is dispatched alone, so that
        // the other fingers count as resting.
        touches[index]->moveTo(point);
        TouchDispatcher::getInstance()->touchesMoved({touches[index]});
    }
    void ended(std::size_t index) { TouchDispatcher::getInstance()->touchesEnded({touches[index]}); }
    // This is the number a passenger or the layer remembers for the finger holding it. The tests
    // read a passenger's touchId of 0 as held by nobody.
    int id(std::size_t index) const { return static_cast<int>(touches[index]->getId()); }
    std::vector<Touch*> touches;
};

}  // namespace

// A car is as wide as the window or as its height / 0.5625, whichever is less. At 1024x768 the
// height would allow 1365, so the car takes 1024. At 2048x1024 it is about 1820 wide, and the
// remaining 228 pixels become a margin on the left.
TEST_F(GameLayerTest, LayoutShowsOneCarOnEveryWindowShape)
{
    struct Case {
        Size window;
        float carWidth;
        float xOffset;
    };
    const Case cases[] = {
        {{1280, 720}, 1280, 0},
        {{1024, 768}, 1024, 0},
        {{2048, 1024}, 1024 / 0.5625f, 2048 - 1024 / 0.5625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        GameLayer* layer = start(c.window);
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->getLayoutSize().width, c.carWidth, 0.01);
        EXPECT_FLOAT_EQ(layer->getLayoutSize().height, c.window.height);
        EXPECT_NEAR(layer->getXOffset(), c.xOffset, 0.01);
        EXPECT_NEAR(layer->getPlatformLayer()->getPosition().x, c.xOffset, 0.01);
        EXPECT_FLOAT_EQ(layer->getScale(), c.window.height / 1536);
        // The train waits five car widths off to the right.
        EXPECT_NEAR(layer->getTrainLayer()->getPosition().x, 5 * c.carWidth, 0.01);
        // The first car's doors are on screen right of the margin; the second car's past the right edge.
        ASSERT_EQ(layer->getDoorLamps()->count(),
                  2u * static_cast<std::size_t>(layer->getGame()->getCarCount()));
        // Lamps come two to a car and in car order, so indices 0 and 1 belong to the first car.
        // With the two cars of stage 1 there are four lamps, and 2 and 3 must lie beyond the right
        // edge.
        for (std::size_t door = 0; door < layer->getDoorLamps()->count(); ++door) {
            const float x =
                windowPointOf(layer, layer->getDoorLamps()->objectAtIndex<Node>(door)->getPosition()).x;
            if (door < 2) {
                EXPECT_GT(x, c.xOffset);
                EXPECT_LT(x, c.window.width);
            } else {
                EXPECT_GT(x, c.window.width);
            }
        }
        EXPECT_EQ(layer->getButtons()->count(), 7u);
        EXPECT_EQ(AssertReporter::getInstance()->getCount(), 0u);
        // Ends this round's game, so that the next window size is laid out by a new director. The
        // layer pointer must not be used after this.
        Director::destroyInstance();
    }
}

TEST_F(GameLayerTest, DragOnAWideWindowMovesThePassengerToTheNextQueue)
{
    GameLayer* layer = start({2048, 1024});
    ASSERT_GT(layer->getXOffset(), 200);
    Passenger* queued = nullptr;
    // Waits up to 1200 steps of 0.05 s, one minute of play, for somebody to settle in a queue by
    // themselves. When several qualify in the same frame, the last one found is taken.
    for (int frame = 0; frame < 1200 && !queued; ++frame) {
        step(1, 0.05f);
        for (Ref* object : *layer->getGame()->getPassengers()) {
            auto* passenger = static_cast<Passenger*>(object);
            // Picks a passenger that can be dragged to the left: settled, behaving and standing on
            // the platform. Queues come four to a car, so a number divisible by 4 is the first of
            // its car and is left out, having no neighbour to its left within the car.
            if (passenger->settled && passenger->mode == 0 && !passenger->bad && passenger->state == 0 &&
                passenger->queueNo % 4 != 0 && passenger->getParent() == layer->getPlatformLayer())
                queued = passenger;
        }
    }
    ASSERT_NE(queued, nullptr) << "nobody joined a queue";
    clearPlatform(layer, {queued});
    const int queueNo = queued->queueNo;
    const Rect box = queued->getBoundingBox();
    // Touches respond to a box smaller than the picture: the middle half of its width, and from 10
    // to 80 percent of its height. The point at half the width and 45 percent of the height is the
    // centre of that box.
    const Vec2 grab = windowPointOf(layer, {box.getMidX(), box.getMinY() + 0.45f * box.size.height});

    Touches finger({grab});
    finger.began();
    EXPECT_EQ(queued->touchId, finger.id(0));
    // A tenth of the car width, about 182 pixels here, is enough to reach the neighbouring queue.
    // The arrow shows while the finger is down and goes with it; the queue number is compared
    // after the finger has lifted.
    finger.moveTo(0, {grab.x - layer->getLayoutSize().width / 10, grab.y});
    EXPECT_EQ(layer->getDragArrows()->count(), 1u);
    finger.ended(0);
    EXPECT_EQ(queued->touchId, 0);
    EXPECT_EQ(layer->getDragArrows()->count(), 0u);
    EXPECT_EQ(queued->queueNo, queueNo - 1);
}

TEST_F(GameLayerTest, OverlappingPassengersAwayFromTheFirstCarShareTheirUnionBox)
{
    GameLayer* layer = start({1280, 720});
    // Goes to the second car and gives the scroll a second to finish. The platform has then moved
    // by a whole car width, so a hit test that left out the scroll would miss the passengers
    // placed below.
    layer->clickedButtonAction(1);
    step(60);
    ASSERT_EQ(layer->getCurrentCar(), 1);
    std::vector<Passenger*> pair;
    for (Ref* object : *layer->getGame()->getPassengers()) {
        auto* passenger = static_cast<Passenger*>(object);
        if (pair.size() < 2 && passenger->getParent() == layer->getPlatformLayer()) pair.push_back(passenger);
    }
    ASSERT_EQ(pair.size(), 2u);
    clearPlatform(layer, pair);
    const float W = layer->getLayoutSize().width;
    // Makes both passengers equal candidates for the finger and sets them 16 pixels apart in x and
    // y. At 1.5 car widths they stand in the middle of the second car, near x = 640 in the window.
    for (std::size_t i = 0; i < 2; ++i) {
        pair[i]->setBad(false);
        pair[i]->mode = 0;
        pair[i]->state = 0;
        pair[i]->setPosition({1.5f * W + 16 * i, 200.0f + 16 * i});
    }
    // The first in both rank lists owns the lower-left third of the union of the hit boxes.
    Rect united;
    for (std::size_t i = 0; i < 2; ++i) {
        const Rect box = pair[i]->getBoundingBox();
        const Rect hit{box.origin.x + 0.25f * box.size.width, box.origin.y + 0.1f * box.size.height,
                       0.5f * box.size.width, 0.7f * box.size.height};
        // The second passenger stands up and to the right of the first, so the union keeps the
        // first box's origin and only its far edges can grow. With the order swapped the origin
        // would have to move as well.
        if (i == 0) {
            united = hit;
        } else {
            const float maxX = std::max(united.getMaxX(), hit.getMaxX());
            const float maxY = std::max(united.getMaxY(), hit.getMaxY());
            united.size = {maxX - united.origin.x, maxY - united.origin.y};
        }
    }
    const Vec2 slot{united.origin.x + united.size.width / 3, united.origin.y + united.size.height / 3};
    Touches finger({windowPointOf(layer, slot)});
    finger.began();
    EXPECT_EQ(pair[0]->touchId, finger.id(0));
    EXPECT_EQ(pair[1]->touchId, 0);
    finger.ended(0);
}

TEST_F(GameLayerTest, PauseDuringTheSlideInLandsOnTheGameSceneOnce)
{
    setWindow({1280, 720});
    Director* director = Director::getInstance();
    // The slide needs a scene to slide over, so an empty one runs first.
    director->runWithScene(Scene::create());
    step(1);
    Scene* game = SceneRegistry::getInstance()->create("game", "1", true);
    director->replaceScene(SlideInTransition::create(0.2f, game, SlideInTransition::Edge::right));
    // The slide takes 0.2 s, or 12 frames. Two frames in it is still under way, and the 30 frames
    // further down carry the game well past its end.
    step(2);
    ASSERT_TRUE(director->isInTransition());
    // The application goes to the background twice while the game slides in.
    GameLayer::sharedGame()->gamePauseLayer();
    GameLayer::sharedGame()->gamePauseLayer();
    step(30);
    // During the slide the running scene is the transition and not the game. The overlay has to
    // end up on the game scene itself, and the two requests may leave one overlay between them.
    ASSERT_EQ(director->getRunningScene(), game);
    EXPECT_EQ(countPauseOverlays(game), 1);
    EXPECT_TRUE(GameLayer::sharedGame()->isPaused());
}

TEST_F(GameLayerTest, PauseFreezesTheScreensOwnActionsArrowAndIcons)
{
    GameLayer* layer = start({1280, 720});
    // Sets three kinds of motion going before the pause: the arrow at the lit close-door button,
    // an icon with tag 8 on the first button, and the delayed door check, which is an action of
    // the layer itself.
    layer->buttonFlashOn(GameLayer::closeDoorButton);
    layer->iconFlashOn(0, 8, "");
    layer->closeDoors();  // checks the doors on the layer itself a second later
    ASSERT_NE(layer->getCloseArrow(), nullptr);
    Node* icon = layer->getButtons()->objectAtIndex<Node>(0)->getChildByTag(8);
    // Lets the motions get under way; the values to compare are read after the pause has taken
    // hold.
    step(3);
    layer->gamePause();
    const Vec2 arrowAt = layer->getCloseArrow()->getPosition();
    const float iconTurn = icon->getRotation();
    const float runningTime = layer->getGame()->runningTime;
    const std::size_t layerActions = layer->getRunningActionCount();
    ASSERT_EQ(layerActions, 1u);
    // Two seconds, longer than the one-second door check. Had the pause not frozen the layer's own
    // actions, the check would have run out and the count would have dropped from 1 to 0.
    step(120);
    EXPECT_EQ(layer->getCloseArrow()->getPosition(), arrowAt);
    EXPECT_EQ(icon->getRotation(), iconTurn);
    EXPECT_EQ(layer->getRunningActionCount(), layerActions);
    EXPECT_EQ(layer->getGame()->runningTime, runningTime);

    layer->gameResume();
    // The check had used three frames of its second before the pause, so 1.5 s after the resume it
    // must have finished and left no action behind.
    step(90);
    EXPECT_EQ(layer->getRunningActionCount(), 0u);
    EXPECT_GT(layer->getGame()->runningTime, runningTime);
}

TEST_F(GameLayerTest, GameEndingInsideAFrameShowsNothingMore)
{
    GameLayer* layer = start({1280, 720});
    LogCapture log;
    Game* game = layer->getGame();
    // The last train's doors are shut: this step sends it off and ends the game.
    game->trainIndex = game->getTotalRound() - 1;
    game->trainState = Game::trainDoorsClosing;
    // A text the clock would not show by itself. If update() went on to refresh the label after
    // the model ended the game, the mark would be overwritten.
    layer->getTimeLabel()->setString("--:--");
    // Calls the layer directly instead of running a frame, so that exactly one step is taken and
    // the end of the game falls inside it.
    layer->update(1.0f / 60);
    EXPECT_EQ(game->trainState, Game::trainGameOver);
    EXPECT_EQ(layer->getTimeLabel()->getString(), "--:--");
    EXPECT_TRUE(layer->isPaused());
    // The time-out cannot hand a second result over.
    layer->showResult();
    EXPECT_EQ(log.countContaining("show result"), 1u);
}

TEST_F(GameLayerTest, PauseOverlayActsOnTheFirstPressOnly)
{
    GameLayer* layer = start({1280, 720});
    layer->gamePauseLayer();
    Node* scene = Director::getInstance()->getRunningScene();
    PauseScene* overlay = nullptr;
    for (Node* child : scene->getChildren())
        if (auto* pause = dynamic_cast<PauseScene*>(child)) overlay = pause;
    ASSERT_NE(overlay, nullptr);
    // Both presses come before another frame runs, while the overlay is still there to hear the
    // second one. The first must win: the game goes on in the same scene and the end button has no
    // effect.
    overlay->onBtnClick(overlay->continueButton);
    overlay->onBtnClick(overlay->endButton);
    step(30);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_EQ(countPauseOverlays(scene), 0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_NE(layer->getGame()->trainState, Game::trainGameOver);
}

TEST_F(GameLayerTest, BackKeyDuringATransitionLeavesThePauseAlone)
{
    GameLayer* layer = start({1280, 720});
    layer->gamePauseLayer();
    Director::getInstance()->replaceScene(
        SlideInTransition::create(0.2f, Scene::create(), SlideInTransition::Edge::left));
    // The key has to arrive while the 12-frame slide is still running. The outgoing game scene is
    // alive until the slide ends, which is why the layer can still be read afterwards.
    step(2);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    KeypadDispatcher::getInstance()->backClicked();
    step(1);
    EXPECT_TRUE(layer->isPaused());
}

TEST_F(GameLayerTest, SwipeReleasesOnlyTheCarItScrolledTo)
{
    GameLayer* layer = start({1280, 720});
    ASSERT_GE(layer->getGame()->getCarCount(), 2);
    // With the platform emptied, the second finger cannot pick up a passenger and its movement
    // counts as a swipe.
    clearPlatform(layer);
    layer->buttonFlashOn(GameLayer::closeDoorButton);
    Node* closeDoor = layer->getButtons()->objectAtIndex<Node>(GameLayer::closeDoorButton);
    Touches fingers({centreOf(closeDoor), {900, 400}});
    fingers.began();
    ASSERT_EQ(layer->getHeldButton(), GameLayer::closeDoorButton);
    // The second finger swipes left: the next car scrolls in.
    fingers.moveTo(1, {500, 400});
    fingers.ended(1);
    step(60);
    EXPECT_EQ(layer->getCurrentCar(), 1);
    EXPECT_EQ(layer->getHeldButton(), GameLayer::closeDoorButton);
    EXPECT_EQ(layer->getHeldTouchId(), fingers.id(0));
    fingers.ended(0);
    EXPECT_EQ(layer->getHeldButton(), -1);
}

TEST_F(GameLayerTest, AnOlderScreenGoingAwayKeepsTheNewerOneShared)
{
    setWindow({1280, 720});
    LineData* stage = heldStage();
    stage->stationId = 1;
    stage->lineId = 1;
    // Neither scene is given to the director, so the test holds the references itself. Making the
    // second one moves the shared pointer on to its layer.
    Scene* older = retained(GameLayer::scene(stage, ScreenExits::gameExits()));
    Scene* newer = retained(GameLayer::scene(stage, ScreenExits::gameExits()));
    GameLayer* newerLayer = GameLayer::sharedGame();
    ASSERT_EQ(newerLayer, newer->getChildren()[0]);
    // Cleaned up as a replaced scene is; the frame drains the autorelease pool.
    older->cleanup();
    older->release();
    step(1);
    // A layer that goes away may clear the shared pointer only if it still points to itself.
    // Clearing it regardless would leave the newer game without a shared layer.
    EXPECT_EQ(GameLayer::sharedGame(), newerLayer);
    newer->cleanup();
    newer->release();
    step(1);
    EXPECT_EQ(GameLayer::sharedGame(), nullptr);
}

TEST_F(GameLayerTest, MissingPicturesAreReportedAndTheScreenGoesOn)
{
    setWindow({1280, 720});
    // A stage the bundle does not know: no train or platform atlas of its number.
    LineData* stage = heldStage();
    stage->stationId = 999;
    stage->lineId = 1;
    Director::getInstance()->runWithScene(GameLayer::scene(stage, ScreenExits::gameExits()));
    // Six seconds of play, so that pictures asked for after the layout are missed as well. The
    // screen must still stand with its seven buttons.
    step(120, 0.05f);
    GameLayer* layer = GameLayer::sharedGame();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getButtons()->count(), 7u);
    bool isFrameMissing = false;
    for (const std::string& message : AssertReporter::getInstance()->getMessages())
        isFrameMissing = isFrameMissing || message.find("Invalid spriteFrameName") != std::string::npos;
    EXPECT_TRUE(isFrameMissing);
}

// A real stage whose train and door atlases are missing: every missing picture
// is told once, however many cars, places and frames ask for it, and the doors
// still open, their leaves unseen.
TEST_F(GameLayerTest, AStageWithoutItsTrainAndDoorAtlasesTellsEachPictureOnceAndOpensItsDoors)
{
    setWindow({1280, 720});
    // The stage's entry is changed in place, before the scene is built from it.
    auto* stations = GlobalSetting::globalSetting()->objectForKey<Dictionary>("station");
    auto* settings = stations->objectForKey<Dictionary>("1");
    ASSERT_NE(settings, nullptr);
    // The bundle is the process's: the stage gets its pictures back however the test ends.
    struct Restored {
        // The texts are copied into strings before the entry is overwritten. The destructor puts
        // them back even when an ASSERT leaves the test early, and does so before TearDown runs.
        Dictionary* settings;
        std::string trainId, platDoor;
        ~Restored()
        {
            settings->setObject(String::create(trainId), "trainID");
            settings->setObject(String::create(platDoor), "platDoor");
        }
    } restored{settings, settings->valueForKey("trainID")->getText(), settings->valueForKey("platDoor")->getText()};
    // The number becomes part of the frame names asked for, such as traindoor_00a.png and
    // platform_gate_0a.png, for which no atlas gets loaded.
    settings->setObject(String::create("0"), "trainID");
    settings->setObject(String::create("0"), "platDoor");
    LineData* stage = heldStage();
    stage->stationId = 1;
    stage->lineId = 1;
    Director::getInstance()->runWithScene(GameLayer::scene(stage, ScreenExits::gameExits()));
    step(120, 0.05f);
    GameLayer* layer = GameLayer::sharedGame();
    ASSERT_NE(layer, nullptr);
    // Allows up to 100 seconds of play for the train to arrive and open. Ten more seconds follow,
    // in which a picture asked for again and again would be reported again.
    for (int i = 0; i < 2000 && !layer->isDoorsShownOpen(); ++i) step(1, 0.05f);
    EXPECT_TRUE(layer->isDoorsShownOpen());
    EXPECT_EQ(layer->getGame()->trainState, Game::trainDoorsOpen);
    step(200, 0.05f);

    std::map<std::string, int> reports;
    const std::string invalid = "Invalid spriteFrameName: ";
    for (const std::string& message : AssertReporter::getInstance()->getMessages()) {
        const std::size_t at = message.find(invalid);
        if (at == std::string::npos) continue;
        const std::size_t from = at + invalid.size();
        // Takes the picture's name, from behind the prefix up to the next space. If no space
        // follows, find() gives npos and substr() stops at the end of the message, so the name is
        // still whole.
        ++reports[message.substr(from, message.find(' ', from) - from)];
    }
    // Without this the loop below would pass on an empty map. Two known names show that the
    // missing door pictures were reported at all.
    EXPECT_TRUE(reports.count("traindoor_00a.png") && reports.count("platform_gate_0a.png"));
    for (const auto& [name, count] : reports) EXPECT_EQ(count, 1) << name;
}

TEST_F(GameLayerTest, LoadingSceneHandsOverToTheGameOnceItHasSlidIn)
{
    setWindow({1280, 720});
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    step(1);
    LineData* stage = heldStage();
    stage->stationId = 1;
    stage->lineId = 1;
    director->replaceScene(SlideInTransition::create(
        0.2f, LoadGameScene::scene(stage, ScreenExits::gameExits()), SlideInTransition::Edge::right));
    // Five of the slide's 12 frames: the loading scene must not make the game yet. The 20 frames
    // that follow take it past the end of the slide, and the game then runs as a scene of its own.
    step(5);
    EXPECT_EQ(GameLayer::sharedGame(), nullptr);
    step(20);
    ASSERT_NE(GameLayer::sharedGame(), nullptr);
    EXPECT_EQ(director->getRunningScene(), GameLayer::sharedGame()->getParent());
}

TEST_F(GameLayerTest, FirstStaffCallForABehaviourPausesTheGameUnderItsNotice)
{
    GameLayer* layer = start({1280, 720});
    Passenger* passenger = nullptr;
    for (Ref* object : *layer->getGame()->getPassengers())
        if (!passenger && static_cast<Passenger*>(object)->getParent() == layer->getPlatformLayer())
            passenger = static_cast<Passenger*>(object);
    ASSERT_NE(passenger, nullptr);
    clearPlatform(layer, {passenger});
    // Turns an ordinary passenger into one that misbehaves, standing at a known place, so that a
    // tap on it calls staff. The mode and state are set first, since it may have been walking or
    // boarding.
    passenger->mode = 0;
    passenger->state = 0;
    passenger->hasBehavior = true;
    passenger->setBad(true);
    passenger->setPosition({600, 200});
    const Rect box = passenger->getBoundingBox();
    Touches finger({windowPointOf(layer, {box.getMidX(), box.getMinY() + 0.45f * box.size.height})});
    finger.began();
    ASSERT_EQ(passenger->touchId, finger.id(0));
    // Down and up without a move between them is a tap, and it is the lift that calls the staff.
    finger.ended(0);
    int notices = 0;
    // The notice is a child of the layer, unlike the pause overlay, so countPauseOverlays would
    // not find it.
    for (Node* child : layer->getChildren()) notices += dynamic_cast<NoticeScene*>(child) != nullptr;
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(layer->isPaused());
    EXPECT_EQ(passenger->state, Passenger::stateWithStaff);
}

namespace {

// The close-door button live over open doors that nobody alights from.
void makeDoorsClosable(GameLayer* layer)
{
    Game* game = layer->getGame();
    game->trainState = Game::trainDoorsOpen;
    // The leaves start to slide; a frame after they have moved the lamps show the doors open.
    layer->openDoors();
    for (int frame = 0; frame < 10 && !layer->isDoorsShownOpen(); ++frame)
        Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_TRUE(layer->isDoorsShownOpen());
    // Passengers still due to get off would hold the doors open, so the number left to alight is
    // set to 0 for each door of each car.
    for (auto& car : game->alightingCount)
        for (int& count : car) count = 0;
    layer->buttonFlashOn(GameLayer::closeDoorButton);
}

// Asks for both halves of a departure: the model has announced it and the button has gone dark. A
// press that reached only one of them does not count.
bool isDeparting(const GameLayer* layer)
{
    return layer->getGame()->trainState == Game::trainDepartureAnnounced &&
           !GameLayer::isLit(layer->getButtons()->objectAtIndex<Node>(GameLayer::closeDoorButton));
}

void press(const std::vector<Key>& keys)
{
    // The keys go in one after another with no frame between them, so in a pair such as right,
    // left the second arrives while the scroll of the first is still to run.
    for (Key key : keys) KeypadDispatcher::getInstance()->keyPressed(key);
}

}  // namespace

TEST_F(GameLayerTest, KeysPressTheButtonsTheyStandFor)
{
    // Describes one press and the state it must leave. Cars count from 0 while the digit keys
    // count from 1, so digit2 leads to car 1, and digit3 names a car that a stage of two does not
    // have.
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool isBackKey;
        bool isDoorLive;
        bool isDeparting;
        int car;
        bool isPaused;
    };
    const Case cases[] = {
        {"space closes the live doors", {Key::space}, false, true, true, 0, false},
        {"enter closes the live doors", {Key::enter}, false, true, true, 0, false},
        {"space while the button is dark", {Key::space}, false, false, false, 0, false},
        {"right goes to the next car", {Key::right}, false, false, false, 1, false},
        {"left on the first car", {Key::left}, false, false, false, 0, false},
        {"a digit names its car", {Key::digit2}, false, false, false, 1, false},
        {"a car the stage lacks", {Key::digit3}, false, false, false, 0, false},
        {"a second car key during the scroll", {Key::right, Key::left}, false, false, false, 1, false},
        {"space during the scroll", {Key::right, Key::space}, false, true, true, 1, false},
        {"p pauses", {Key::p}, false, true, false, 0, true},
        {"the back key pauses", {}, true, true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLayer* layer = start({1280, 720});
        ASSERT_EQ(layer->getGame()->getCarCount(), 2);
        if (c.isDoorLive) makeDoorsClosable(layer);
        const std::size_t overlaysBefore = countPauseOverlays(Director::getInstance()->getRunningScene());
        press(c.keys);
        // The back key is not one of the Key values; it reaches the dispatcher through a call of
        // its own.
        if (c.isBackKey) KeypadDispatcher::getInstance()->backClicked();
        EXPECT_EQ(isDeparting(layer), c.isDeparting);
        EXPECT_EQ(layer->getCurrentCar(), c.car);
        EXPECT_EQ(layer->isPaused(), c.isPaused);
        EXPECT_EQ(countPauseOverlays(Director::getInstance()->getRunningScene()),
                  overlaysBefore + (c.isPaused ? 1 : 0));
        // The car scroll ends and lets go of the car it was for.
        step(60);
        if (!c.isPaused) {
            EXPECT_EQ(layer->getHeldButton(), -1);
        }
        EXPECT_EQ(AssertReporter::getInstance()->getCount(), 0u);
        Director::destroyInstance();
    }
}

// From the press the button counts down the announcements and the closing
// delay (6 + 1 + 2 + 4 s on stage 1) to the doors shutting, then goes dark.
TEST_F(GameLayerTest, TheCloseDoorPressCountsDownToTheDoorsShutting)
{
    GameLayer* layer = start({1280, 720});
    makeDoorsClosable(layer);
    ASSERT_EQ(layer->getDepartureLabel(), nullptr);
    press({Key::space});
    ASSERT_TRUE(isDeparting(layer));
    Label* countdown = layer->getDepartureLabel();
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->getString(), "13");
    // The label rounds the remaining time up. After 61 frames 13 - 1.02 = 11.98 s remain and it
    // shows 12; after 721 frames 0.98 s remain and it shows 1. The extra frame keeps the check off
    // the exact second.
    step(61);
    EXPECT_EQ(countdown->getString(), "12");
    step(11 * 60);
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->getString(), "1");
    // Now 841 frames, or 14 s, have passed since the press, one second more than the countdown
    // lasts.
    step(2 * 60);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_FALSE(isDeparting(layer));
}

// Lit while the doors are open, flashing from the close-door press until they
// shut, dark once shut: the lamps tell the departure is coming.
TEST_F(GameLayerTest, TheDoorLampsFlashFromTheCloseDoorPressUntilTheDoorsShut)
{
    GameLayer* layer = start({1280, 720});
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The frames are looked up after start(), because it is the game screen that loads their
    // atlas.
    SpriteFrame* lit = cache->getSpriteFrameByName("lampon.png");
    SpriteFrame* dark = cache->getSpriteFrameByName("lampoff.png");
    ASSERT_TRUE(lit && dark);
    // What every lamp shows over some frames: lit, dark, or both in turn.
    struct Seen {
        bool isLit = false, isDark = false;
    };
    // Plays the given frames and gathers what the lamps show into two flags. One dark lamp in one
    // frame is enough to set isDark, so "lit and never dark" means the whole row was steady.
    auto watch = [&](int frames) {
        Seen seen;
        for (int frame = 0; frame < frames; ++frame) {
            step(1);
            for (Ref* object : *layer->getDoorLamps()) {
                auto* lamp = static_cast<Sprite*>(object);
                seen.isLit |= lamp->isFrameDisplayed(lit);
                seen.isDark |= lamp->isFrameDisplayed(dark);
            }
        }
        return seen;
    };
    // Waits up to a minute for the first train, until the doors are open both in the model and on
    // the screen. The two do not change in the same frame, as the leaves slide first.
    for (int frame = 0;
         frame < 60 * 60 && !(layer->isDoorsShownOpen() && layer->getGame()->trainState == Game::trainDoorsOpen);
         ++frame)
        step(1);
    ASSERT_TRUE(layer->isDoorsShownOpen());
    const Seen open = watch(30);
    EXPECT_TRUE(open.isLit && !open.isDark);

    makeDoorsClosable(layer);
    press({Key::space});
    ASSERT_TRUE(isDeparting(layer));
    const Seen departing = watch(60);
    EXPECT_TRUE(departing.isLit && departing.isDark);

    // Half a minute is more than the 13 s from the press to the doors shutting, so running out of
    // frames means that they never shut.
    for (int frame = 0; frame < 30 * 60 && layer->isDoorsShownOpen(); ++frame) step(1);
    ASSERT_FALSE(layer->isDoorsShownOpen());
    const Seen shut = watch(30);
    EXPECT_TRUE(shut.isDark && !shut.isLit);
}

// Stage 1 has two cars: the other two buttons of the map are faded and show
// no load.
TEST_F(GameLayerTest, CarsTheStageLacksLookAbsent)
{
    GameLayer* layer = start({1280, 720});
    ASSERT_EQ(layer->getGame()->getCarCount(), 2);
    for (int car = 0; car < GameLayer::carButtonCount; ++car) {
        auto* button = layer->getButtons()->objectAtIndex<Sprite>(car);
        const bool isAbsent = car >= layer->getGame()->getCarCount();
        // The child with tag 20 is the car's load display. For cars 0 and 1 it is visible on a
        // white button; for 2 and 3 it is hidden and the button is tinted.
        EXPECT_EQ(button->getChildByTag(20)->isVisible(), !isAbsent) << car;
        EXPECT_EQ(button->getColor() == Color3B::white(), !isAbsent) << car;
    }
}

// A passenger getting off keeps the one walk it started while the doors stand
// open, step after step, instead of starting its walk cycle again every step.
TEST_F(GameLayerTest, AlightingPassengersKeepTheirWalkCycleGoing)
{
    GameLayer* layer = start({1280, 720});
    Game* game = layer->getGame();
    auto walkingOff = [&]() -> Passenger* {
        for (Ref* object : *game->getPassengers()) {
            auto* passenger = static_cast<Passenger*>(object);
            if (passenger->mode == Passenger::modeAlight && passenger->state == Passenger::stateWalking)
                return passenger;
        }
        return nullptr;
    };
    // The first train comes in on its own and lets its passengers off.
    for (int i = 0; i < 60 * 90 && !(layer->isDoorsShownOpen() && walkingOff()); ++i) step(1);
    Passenger* passenger = walkingOff();
    ASSERT_NE(passenger, nullptr);
    // The passenger may leave the platform during the loop, which reads its parent and state each
    // time, so the test holds a reference of its own.
    passenger->retain();
    // Held, so that a walk started anew could not take its place in memory.
    Action* walk = passenger->getActionByTag(Actor::animationTag);
    ASSERT_NE(walk, nullptr);
    walk->retain();
    int steps = 0;
    for (int i = 0; i < 120 && passenger->getParent() && layer->isDoorsShownOpen(); ++i, ++steps) {
        step(1);
        // Once the passenger stops walking another animation is in order, so the comparison ends
        // here.
        if (passenger->state != Passenger::stateWalking) break;
        EXPECT_EQ(passenger->getActionByTag(Actor::animationTag), walk) << "after " << steps << " frames";
    }
    // The loop can end early for several reasons. More than 30 frames must have been compared, or
    // the test would pass without having watched the walk.
    EXPECT_GT(steps, 30);
    walk->release();
    passenger->release();
}

// Inside the car a passenger is drawn smaller the deeper it stands, and
// keeps facing the way it faced.
TEST_F(GameLayerTest, PassengersInsideTheCarKeepTheirFacing)
{
    GameLayer* layer = start({1280, 720});
    const std::vector<Ref*> all = layer->getGame()->getPassengers()->toVector();
    ASSERT_GE(all.size(), 2u);
    auto* left = static_cast<Passenger*>(all[0]);
    auto* right = static_cast<Passenger*>(all[1]);
    clearPlatform(layer, std::vector<Passenger*>{left, right});
    // At a height of 720 the scale is 720 / 1536, so this is about 469 pixels up, behind the
    // platform edge and inside the car.
    const float inside = 1000 * layer->getScale();
    left->setPosition({400, inside});
    // The sign of the horizontal scale is the facing: 1 for one passenger and -1 for the other.
    // Shrinking by depth must change the size and keep the sign, so a mirrored passenger ends with
    // x equal to minus y.
    left->setScaleX(1);
    right->setPosition({600, inside});
    right->setScaleX(-1);
    step(2);
    EXPECT_GT(left->getScaleX(), 0);
    EXPECT_LT(right->getScaleX(), 0);
    EXPECT_FLOAT_EQ(-right->getScaleX(), right->getScaleY());
    EXPECT_LT(right->getScaleY(), 1);
}

TEST_F(GameLayerTest, KeysAndTheWheelLeaveTheGameAloneUnderItsOverlaysAndInTransitions)
{
    struct Case {
        const char* name;
        std::function<void(GameLayer*)> cover;
    };
    const Case cases[] = {
        {"pause overlay", [](GameLayer* layer) { layer->gamePauseLayer(); }},
        {"result board", [](GameLayer* layer) { layer->showResult(); }},
        {"bylaw notice",
         [](GameLayer* layer) {
             layer->gamePause();
             NoticeScene* notice = NoticeScene::create();
             ASSERT_TRUE(notice->initWithPassengerID(1));
             notice->setCallBack(layer, selector(&GameLayer::gameResume));
             layer->addChild(notice, 3000);
         }},
        {"transition",
         [](GameLayer*) {
             Director::getInstance()->replaceScene(
                 SlideInTransition::create(0.2f, Scene::create(), SlideInTransition::Edge::left));
             step(2);
             ASSERT_TRUE(Director::getInstance()->isInTransition());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLayer* layer = start({1280, 720});
        // Taken before the cover goes on. In the transition case the running scene becomes the
        // transition, and the overlays must still be counted on the game's own scene.
        Node* scene = Director::getInstance()->getRunningScene();
        // Makes the keys count: with the button live, space or enter would start a departure if
        // they got through to the game.
        makeDoorsClosable(layer);
        c.cover(layer);
        const int overlays = countPauseOverlays(scene);
        press({Key::space, Key::enter, Key::right, Key::digit3, Key::p});
        // Two notches towards the player would lead on to the second car if the game still
        // listened.
        KeypadDispatcher::getInstance()->wheelScrolled(-2, {640, 360});
        EXPECT_FALSE(isDeparting(layer));
        EXPECT_EQ(layer->getCurrentCar(), 0);
        EXPECT_EQ(countPauseOverlays(scene), overlays);
        // The transition case does not pause the game, so there it is the running slide that has
        // to explain why the input was ignored.
        EXPECT_TRUE(layer->isPaused() || Director::getInstance()->isInTransition());
        Director::destroyInstance();
    }
}

TEST_F(GameLayerTest, WheelSwitchesACarANotch)
{
    GameLayer* layer = start({1280, 720});
    ASSERT_EQ(layer->getGame()->getCarCount(), 2);
    struct Turn {
        float notches;
        int car;
    };
    // Towards the player is on to the next car; fractions add up; past the ends nothing stays owed.
    const Turn turns[] = {{-0.5f, 0},  {-0.5f, 1}, {-3, 1},    {5, 0}, {-0.25f, 0},
                          {-0.75f, 1}, {0.5f, 1},  {-0.5f, 1}, {1, 0}, {-1, 1}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.notches);
        // The wheel is taken even when no car changes. Two turns of -0.5 add up to one step; -3 on
        // the last car and 5 on the way back drop their surplus, so the next -0.25 and -0.75 again
        // make exactly one.
        EXPECT_TRUE(KeypadDispatcher::getInstance()->wheelScrolled(turn.notches, {640, 360}));
        // The current car changes as soon as the notch is complete, before the platform has
        // scrolled there. The platform's position is checked only after the last turn, when 60
        // more frames have passed.
        EXPECT_EQ(layer->getCurrentCar(), turn.car);
        step(2);
    }
    step(60);
    EXPECT_NEAR(layer->getPlatformLayer()->getPosition().x, -layer->getLayoutSize().width, 0.5);
}

TEST_F(GameLayerTest, PauseOverlayTakesTheKeyThatPausedTheGame)
{
    for (Key key : {Key::p, Key::space, Key::enter}) {
        GameLayer* layer = start({1280, 720});
        Node* scene = Director::getInstance()->getRunningScene();
        press({Key::p});
        ASSERT_EQ(countPauseOverlays(scene), 1);
        // Gives the overlay time to come up before the next key. The same key p that paused the
        // game must now continue it, as space and enter do.
        step(30);
        press({key});
        step(30);
        EXPECT_FALSE(layer->isPaused());
        EXPECT_EQ(countPauseOverlays(scene), 0);
        Director::destroyInstance();
    }
}

// What the program's own player sees is the screen and the model as they
// stand: the queues with their last passengers, every passenger, the litter
// still lying, the lit close-door button, and no play while paused.
TEST_F(GameLayerTest, SnapshotShowsTheScreenAndTheModelAsTheyStand)
{
    GameLayer* layer = start({1280, 720});
    step(600);
    Game* game = layer->getGame();
    GameSnapshot seen = layer->snapshot();
    EXPECT_TRUE(seen.isPlaying);
    EXPECT_EQ(seen.gameId, game->getId());
    EXPECT_EQ(seen.carCount, game->getCarCount());
    EXPECT_EQ(seen.runningTime, game->runningTime);
    EXPECT_EQ(seen.passengers.size(), game->getPassengers()->count());
    int queued = 0;
    for (int q = 0; q < Game::queueCount; ++q) {
        const std::size_t count = game->queues[q]->count();
        ASSERT_EQ(seen.queueLength[q], static_cast<int>(count)) << "queue " << q;
        // The tail is the last passenger of the queue, or null for an empty one. The check on the
        // sum further down makes sure that not all the queues were empty.
        EXPECT_EQ(seen.queueTail[q].node, count ? game->queues[q]->objectAtIndex<Node>(count - 1) : nullptr);
        queued += static_cast<int>(count);
    }
    ASSERT_GT(queued, 0);
    EXPECT_FALSE(seen.isCloseDoorLit);
    EXPECT_TRUE(seen.litter.empty());

    auto* dropper = game->getPassengers()->toVector().front();
    layer->addLittering(static_cast<Passenger*>(dropper));
    layer->buttonFlashOn(GameLayer::closeDoorButton);
    // A snapshot is a picture of one moment, so it has to be taken again after the litter and the
    // lit button have been added.
    seen = layer->snapshot();
    ASSERT_EQ(seen.litter.size(), 1u);
    EXPECT_TRUE(seen.isCloseDoorLit);
    // Litter that a finger is already picking up is no longer lying there for the player, and the
    // next snapshot leaves it out. The cast is needed because snapshots hand out const nodes.
    GameLayer::setPickingTouch(const_cast<Node*>(seen.litter.front()), 3);
    EXPECT_TRUE(layer->snapshot().litter.empty());

    layer->gamePause();
    EXPECT_FALSE(layer->snapshot().isPlaying);
}

// Tab, Enter, Space and Shift with an arrow reach what a finger reaches on
// the platform: the highlight takes litter and misbehaviour before a waiting
// passenger, acts on them as a tap, moves a waiting passenger as a drag, and
// steps aside for the pointer, after which Enter is the close-door key again.
TEST_F(GameLayerTest, TheHighlightReachesWhatAFingerReachesOnThePlatform)
{
    enum class On { nothing, litter, passenger };
    // One sequence of keys and what it must leave behind. queueMove is the change in queue number,
    // -1 being one to the left. isLitterLeft is also false in the cases that start without litter.
    struct Case {
        const char* name;
        bool hasLitter;
        bool isBad;
        std::vector<Key> keys;  // Key::down stands for the pointer moving
        On highlighted;
        bool isLitterLeft;
        int queueMove;
        bool isWithStaff;
        bool isDeparting;
    };
    const Case cases[] = {
        {"tab shows litter before a passenger", true, false, {Key::tab}, On::litter, true, 0, false, false},
        {"a second tab goes on", true, false, {Key::tab, Key::tab}, On::passenger, true, 0, false, false},
        {"and round to the first",
         true,
         false,
         {Key::tab, Key::tab, Key::tab},
         On::litter,
         true,
         0,
         false,
         false},
        {"enter picks the litter up",
         true,
         false,
         {Key::tab, Key::enter},
         On::nothing,
         false,
         0,
         false,
         false},
        {"space sends staff", false, true, {Key::tab, Key::space}, On::nothing, false, 0, true, false},
        {"shift+left moves a queue left",
         false,
         false,
         {Key::tab, Key::shiftLeft},
         On::passenger,
         false,
         -1,
         false,
         false},
        {"shift+right moves a queue right",
         false,
         false,
         {Key::tab, Key::shiftRight},
         On::passenger,
         false,
         1,
         false,
         false},
        {"a misbehaving passenger is not moved",
         false,
         true,
         {Key::tab, Key::shiftLeft},
         On::passenger,
         false,
         0,
         false,
         false},
        {"enter on a waiting passenger closes the doors",
         false,
         false,
         {Key::tab, Key::enter},
         On::passenger,
         false,
         0,
         false,
         true},
        {"shift+left with nothing shown",
         false,
         false,
         {Key::shiftLeft},
         On::nothing,
         false,
         0,
         false,
         false},
        {"the pointer hides it",
         true,
         false,
         {Key::tab, Key::down, Key::enter},
         On::nothing,
         true,
         0,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLayer* layer = start({1280, 720});
        Game* game = layer->getGame();
        // Ten seconds of play, so that queues have formed. The doors are opened afterwards, which
        // leaves the close-door button lit for the cases with Enter.
        step(200, 0.05f);
        makeDoorsClosable(layer);
        // The last of a queue of the first car, not its first one, waiting.
        Passenger* waiting = nullptr;
        for (int q = 1; q < 4 && !waiting; ++q) {
            const Array* queue = game->queues[q];
            auto* tail = queue->count() ? queue->objectAtIndex<Passenger>(queue->count() - 1) : nullptr;
            if (tail && Passenger::isQueueing(tail->mode) && !tail->bad &&
                tail->getParent() == layer->getPlatformLayer())
                waiting = tail;
        }
        // Forces the plain waiting state, since the tail of a queue may still be walking up to its
        // place.
        if (waiting) waiting->mode = Passenger::modeNormal, waiting->state = Passenger::stateIdle;
        ASSERT_NE(waiting, nullptr) << "nobody waits in a queue of the first car";
        clearPlatform(layer, {waiting});
        // Litter already dropped counts as being picked up, out of the way.
        for (const Node* dropped : layer->snapshot().litter)
            GameLayer::setPickingTouch(const_cast<Node*>(dropped), 99);
        waiting->setPosition({500, 300});
        if (c.isBad) waiting->setBad(true);
        Node* litter = nullptr;
        if (c.hasLitter) {
            layer->addLittering(waiting);
            ASSERT_EQ(layer->snapshot().litter.size(), 1u);
            litter = const_cast<Node*>(layer->snapshot().litter[0]);
            // Placed well away from the passenger at x = 500, so that the frame's position tells
            // which of the two is highlighted.
            litter->setPosition({800, 250});
        }
        const int queueNo = waiting->queueNo;
        for (Key key : c.keys) {
            if (key == Key::down)
                TouchDispatcher::getInstance()->pointerMoved({10, 10});
            else
                KeypadDispatcher::getInstance()->keyPressed(key);
        }
        Node* expected = c.highlighted == On::litter      ? litter
                         : c.highlighted == On::passenger ? waiting
                                                          : nullptr;
        EXPECT_EQ(layer->getHighlighted(), expected);
        EXPECT_EQ(layer->snapshot().highlighted, expected);
        if (expected) {
            // The frame stands round what it highlights, on the platform.
            Node* frame = layer->getHighlightFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->getParent(), layer->getPlatformLayer());
            const Rect box = expected->getBoundingBox();
            EXPECT_NEAR(frame->getPosition().x, box.getMidX(), 1);
            EXPECT_NEAR(frame->getPosition().y, box.getMidY(), 1);
        } else {
            EXPECT_EQ(layer->getHighlightFrame(), nullptr);
        }
        EXPECT_EQ(layer->snapshot().litter.size(), c.isLitterLeft ? 1u : 0u);
        EXPECT_EQ(waiting->queueNo, queueNo + c.queueMove);
        EXPECT_EQ(waiting->state == Passenger::stateWithStaff, c.isWithStaff);
        EXPECT_EQ(isDeparting(layer), c.isDeparting);
        // The highlight follows its passenger, and goes once it is off the screen.
        if (expected == waiting) {
            waiting->setPosition({520, 310});
            step(1);
            EXPECT_NEAR(layer->getHighlightFrame()->getPosition().x, waiting->getBoundingBox().getMidX(), 1);
            // A passenger just moved to another queue may still be walking there. Its actions are
            // stopped, so that the walk cannot bring it back from outside the screen before the
            // highlight is checked.
            waiting->removeActions();
            waiting->setPosition({-5000, 300});
            step(1);
            EXPECT_EQ(layer->getHighlighted(), nullptr);
        }
        EXPECT_EQ(AssertReporter::getInstance()->getCount(), 0u);
        Director::destroyInstance();
    }
}
