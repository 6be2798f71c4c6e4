/*
 * Builds the whole set of engine services, works each of them a little, tears them down and does
 * it again in the same process. The second round shows whether the first left state behind,
 * because it begins with the same checks for a zero frame count and an empty texture cache. Work
 * is left unfinished on purpose, and a receiver that outlives the services counts callbacks to
 * show that none arrives late. The services are built once more at the end for the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "actions/MoveBy.h"
#include "analytics/AnalyticsReporter.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/MainThreadQueue.h"
#include "base/NotificationCenter.h"
#include "base/TempDataDir.h"
#include "base/UserDefaults.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "menu/Menu.h"
#include "menu/MenuItemSprite.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"
#include "shell/Services.h"

using namespace engine;

namespace {

// The target of the menu and network callbacks. It belongs to the test, not to a service, so its
// counters can be read after the teardown.
struct ServiceReceiver : Ref {
    int clicks = 0;
    int responses = 0;
    void onClick(Ref*) { ++clicks; }
    void onResponse(Ref*, HttpResponse*) { ++responses; }
};

// One round of a run's work on every service, leaving some of it unfinished
// (a request in flight, a scene running, a texture cached) for the teardown.
void useEveryService(ServiceReceiver* receiver)
{
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getFrameCount(), 0u) << "services start fresh";
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);

    Texture* texture = TextureCache::getInstance()->addImage("round.png");
    ASSERT_NE(texture, nullptr);
    // The frame covers the full 16 by 16 picture and is registered by name, which the sprites
    // below use to find it.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, {0, 0, 16, 16}), "round");
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrameName("round");
    // Lasts 10 seconds while the round runs two frames, so the action is still under way at the
    // teardown.
    sprite->runAction(MoveBy::create(10, {100, 0}));
    MenuItemSprite* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("round"), nullptr,
                                                  receiver, selector(&ServiceReceiver::onClick));
    item->setPosition(20, 20);
    Menu* menu = Menu::create({item});
    // With the menu at the origin, the item's position is also its place on screen, and the touch
    // at 20,20 hits it.
    menu->setPosition(0, 0);
    scene->addChild(sprite);
    scene->addChild(menu);
    director->runWithScene(scene);
    // One frame makes the scene the running one, so that its menu can receive the touch.
    director->mainLoop(1.0f / 60);
    Touch* touch = Touch::create({20, 20});
    TouchDispatcher::getInstance()->touchesBegan({touch});
    TouchDispatcher::getInstance()->touchesEnded({touch});
    EXPECT_EQ(receiver->clicks, 1);

    AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
    // No such file exists: the request for a sound must pass without stopping the round.
    AudioEngine::getInstance()->playEffect("missing.mp3");
    UserDefaults::getInstance()->setStringForKey("round", "1");
    AnalyticsReporter::getInstance()->startSession("key");
    AnalyticsReporter::getInstance()->logEvent("round");
    NotificationCenter::getInstance()->postNotification("round");

    HttpRequest* request = HttpRequest::create();
    request->setUrl("http://127.0.0.1:9/never");  // the discard port: refused or silent
    request->setResponseCallback(receiver, httpSelector(&ServiceReceiver::onResponse));
    HttpClient::getInstance()->send(request);
    director->mainLoop(1.0f / 60);
}

}  // namespace

TEST(ServicesTest, BuildAndTearDownTwiceInOneProcess)
{
    TempDataDir data;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(picture, (data.path() + "round.png").c_str());
    SDL_FreeSurface(picture);
    // The search paths are put back at the end, since other tests in this process need them.
    const std::vector<std::string> searchPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->setSearchPaths({data.path()});
    // Takes down the services that were already running, so that round 0 starts from nothing as
    // round 1 does.
    Services::destroy();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* receiver = new ServiceReceiver();
        Services::create();
        useEveryService(receiver);
        // Frees the autoreleased objects of the round while the services still exist.
        AutoreleasePool::current().drain();
        Services::destroy();
        // Teardown drops what was in flight: no callback reaches the receiver afterwards.
        const int responses = receiver->responses;
        // Runs whatever was queued for the main thread. A reply left over from the request would
        // arrive here and raise the count.
        MainThreadQueue::getInstance()->runPending();
        EXPECT_EQ(receiver->responses, responses);
        // Gives up the reference from new. The receiver has to live until the queue has been run.
        receiver->release();
    }
    Services::create();
    // The order of the names is part of the contract: the assert reporter comes first.
    EXPECT_EQ(Services::names().front(), std::string("AssertReporter"));
    FileUtils::getInstance()->setSearchPaths(searchPaths);
}
