/*
 * Carries out the changes from one screen to another and makes the screens they lead to. A leaving
 * screen hands over its atlases and a function; the function runs after the unloading, and its
 * scene goes to the director, wrapped in a slide if the table has one. The game screen gets at the
 * same routes through the GameExits object defined here, which also builds the result board and
 * the notice it lays over itself.
 */
#include "scenes/ScreenExits.h"

#include "base/Log.h"
#include "data/LineData.h"
#include "game/GameLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SlideInTransition.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NextScreenPictures.h"
#include "scenes/NoticeScene.h"
#include "scenes/ResultScene.h"
#include "scenes/StationSelectScene.h"
#include "scenes/StationUpgradeScene.h"
#include "ui/ScreenAtlases.h"

namespace {

using Edge = engine::SlideInTransition::Edge;

// One row of the table below: which slide, how long it lasts in seconds and the edge the next
// scene enters from.
struct SlideStyle {
    ScreenExits::Slide slide;
    float seconds;
    Edge edge;
};

// Every slide between screens; `none` is not here: it slides nothing.
constexpr SlideStyle slideStyles[] = {
    {ScreenExits::Slide::forward, 0.2f, Edge::right},
    {ScreenExits::Slide::back, 0.2f, Edge::left},
    {ScreenExits::Slide::quiz, 0.4f, Edge::right},
};

// The scene that brings `next` in: `next` itself, or a slide into it.
engine::Scene* comingIn(engine::Scene* next, ScreenExits::Slide slide)
{
    for (const SlideStyle& style : slideStyles) {
        if (style.slide == slide) return engine::SlideInTransition::create(style.seconds, next, style.edge);
    }
    // Reached for Slide::none, which has no row, so the scene goes to the director unwrapped.
    return next;
}

// Passes a made scene through untouched; the name serves the log line alone.
engine::Scene* orStandIn(engine::Scene* scene, const char* name)
{
    if (scene) return scene;
    engine::log("ScreenExits: the %s could not be made; an empty scene stands in", name);
    return engine::Scene::create();
}

// Holds no state, so one object can serve all game screens. It passes null for the atlases when
// leaving, so leave unloads nothing on the game's behalf.
class GameScreenExits : public GameExits {
public:
    void toMainMenu() override { ScreenExits::leave(nullptr, ScreenExits::mainMenuScene, ScreenExits::Slide::back); }

    void toGame(LineData* line) override
    {
        // The new game is made inside leave and is handed these same exits, so it can leave in
        // turn.
        ScreenExits::leave(nullptr, [line] { return GameLayer::scene(line, ScreenExits::gameExits()); },
                           ScreenExits::Slide::none);
    }

    engine::Node* createResult(LineData* line, const GameOutcome& outcome) override
    {
        ResultScene* result = ResultScene::create();
        // A board whose stage was recorded already still shows.
        if (result) result->initWithResult(line, outcome);
        return result;
    }

    engine::Node* createNotice(int passengerId, engine::Ref* target, engine::Selector selector) override
    {
        NoticeScene* notice = NoticeScene::create();
        // The callback is set after a successful init; on failure the caller gets null and the
        // selector is not registered.
        if (!notice || !notice->initWithPassengerID(passengerId)) return nullptr;
        notice->setCallBack(target, selector);
        return notice;
    }

    void preloadPictures() override { NextScreenPictures::preloadAfter("GameLayer"); }
};

}  // namespace

void ScreenExits::leave(const ScreenAtlases* from, const std::function<engine::Scene*()>& makeNext, Slide slide)
{
    // First, so that the next screen loads what it needs into a cache
    // without the leaving screen's atlases; the leaving screen's sprites keep
    // their frames while it slides out.
    if (from) from->unload();
    engine::Scene* next = makeNext();
    if (!next) {
        engine::log("ScreenExits: the next screen could not be made; this one stays");
        // Undoes the unload above, since the screen that stays still draws from these atlases.
        if (from) from->load();
        return;
    }
    // The last step, because from belongs to the leaving screen and must not be used once that
    // screen may be released.
    engine::Director::getInstance()->replaceScene(comingIn(next, slide));
}

void ScreenExits::push(engine::Scene* next, Slide slide)
{
    engine::Director::getInstance()->pushScene(comingIn(next, slide));
}

void ScreenExits::pop(const ScreenAtlases* from)
{
    if (from) from->unload();
    engine::Director::getInstance()->popScene();
}

GameExits& ScreenExits::gameExits()
{
    // Built on the first call and then shared, so the reference stays valid for the games that
    // keep it.
    static GameScreenExits exits;
    return exits;
}

engine::Scene* ScreenExits::mainMenuScene()
{
    return orStandIn(MainMenuScene::create(), "main menu");
}

engine::Scene* ScreenExits::upgradeScene(LineData* line)
{
    return orStandIn(StationUpgradeScene::scene(line), "upgrade screen");
}

engine::Scene* ScreenExits::stationSelectScene()
{
    return orStandIn(StationSelectScene::scene(), "route map");
}
