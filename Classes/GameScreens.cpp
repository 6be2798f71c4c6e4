// Registers the game family of screens with the runner's --scene: "game:N"
// (the game of stage N; without N the first open stage), "pause" (the
// pause overlay over the first open stage's game) and "bylaw:ID" (a bylaw
// notice over it).
#include <string>

#include "ScreenCatalog.h"
#include "base/Array.h"
#include "base/Log.h"
#include "base/String.h"
#include "data/DataManager.h"
#include "data/LineData.h"
#include "data/StationData.h"
#include "game/GameLayer.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "scenes/NoticeScene.h"
#include "scenes/ScreenExits.h"
#include "shell/SceneRegistry.h"

namespace {

// The stage with that `stationId`, or with none given the first open stage.
LineData* findStage(const std::string& argument, bool hasArgument)
{
    const int wanted = hasArgument ? engine::String::toInt(argument) : 0;
    LineData* firstOpen = nullptr;
    engine::Array* routes = DataManager::getInstance()->getStationList();
    if (!routes) return nullptr;
    for (engine::Ref* routeObject : *routes) {
        auto* route = static_cast<StationData*>(routeObject);
        for (engine::Ref* stageObject : *route->lines) {
            auto* stage = static_cast<LineData*>(stageObject);
            if (hasArgument && stage->stationId == wanted) return stage;
            // Stages are listed highest first: the last open one seen is the route's first.
            if (!hasArgument && !route->locked && !stage->locked &&
                (!firstOpen ||
                 (firstOpen->lineId == stage->lineId && stage->stationId < firstOpen->stationId)))
                firstOpen = stage;
        }
        if (!hasArgument && firstOpen) return firstOpen;
    }
    if (hasArgument) engine::log("game: no stage %s", argument.c_str());
    return firstOpen;
}

// A run that starts at the game skips the menus, which load the atlases the
// game's overlays (pause, result, notice) share.
void loadSharedAtlases()
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common.plist");
}

}  // namespace

void registerGameScreens()
{
    engine::SceneRegistry* registry = engine::SceneRegistry::getInstance();
    registry->add("game", [](const std::string& argument, bool hasArgument) -> engine::Scene* {
        LineData* stage = findStage(argument, hasArgument);
        if (!stage) return nullptr;
        loadSharedAtlases();
        return GameLayer::scene(stage, ScreenExits::gameExits());
    });
    // bylaw:ID: the bylaw notice of passenger type ID over the first open stage's game, stopped
    // as a game stops for it the first time a behaviour is dealt with.
    registry->add("bylaw", [](const std::string& argument, bool) -> engine::Scene* {
        LineData* stage = findStage("", false);
        if (!stage) return nullptr;
        loadSharedAtlases();
        engine::Scene* scene = GameLayer::scene(stage, ScreenExits::gameExits());
        GameLayer* game = GameLayer::sharedGame();
        NoticeScene* notice = game ? NoticeScene::create() : nullptr;
        if (!notice || !notice->initWithPassengerID(engine::String::toInt(argument))) return nullptr;
        game->gamePause();
        notice->setCallBack(game, engine::selector(&GameLayer::gameResume));
        game->addChild(notice, 3000);
        return scene;
    });
    registry->add("pause", [](const std::string&, bool) -> engine::Scene* {
        LineData* stage = findStage("", false);
        if (!stage) return nullptr;
        loadSharedAtlases();
        engine::Scene* scene = GameLayer::scene(stage, ScreenExits::gameExits());
        if (GameLayer* game = GameLayer::sharedGame()) game->gamePauseLayer();
        return scene;
    });
}
