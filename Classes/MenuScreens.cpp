// Registers the menu family of screens with the runner's --scene.
#include "HelloWorld.h"
#include "ScreenCatalog.h"
#include "base/Array.h"
#include "base/String.h"
#include "data/DataManager.h"
#include "data/LineData.h"
#include "data/StationData.h"
#include "scenes/LineSelectScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StationSelectScene.h"
#include "scenes/StationUpgradeScene.h"
#include "shell/SceneRegistry.h"
#include "ui/SpriteButton.h"

namespace {

// The argument as a number, `fallback` without one.
int numberOf(const std::string& argument, bool hasArgument, int fallback)
{
    return hasArgument ? engine::String::toInt(argument) : fallback;
}

LineData* stageById(int stationId)
{
    for (engine::Ref* object : *DataManager::getInstance()->getStationList()) {
        for (engine::Ref* line : *static_cast<StationData*>(object)->lines) {
            auto* stage = static_cast<LineData*>(line);
            if (stage->stationId == stationId) return stage;
        }
    }
    return nullptr;
}

// The first stage of the first route, for a run that names none.
LineData* firstStage()
{
    engine::Array* routes = DataManager::getInstance()->getStationList();
    auto* route = routes && routes->count() > 0 ? routes->objectAtIndex<StationData>(0) : nullptr;
    return route && route->lines->count() > 0 ? route->lines->objectAtIndex<LineData>(0) : nullptr;
}

}  // namespace

void registerMenuScreens()
{
    engine::SceneRegistry* registry = engine::SceneRegistry::getInstance();
    registry->add("title", [](const std::string&, bool) { return HelloWorld::scene(); });
    registry->add("menu", [](const std::string&, bool) -> engine::Scene* { return MainMenuScene::create(); });
    registry->add("map", [](const std::string&, bool) { return StationSelectScene::scene(); });
    // line:G, G a route's lineID (default the first route).
    registry->add("line", [](const std::string& argument, bool hasArgument) -> engine::Scene* {
        StationData* route = DataManager::getInstance()->getStationById(numberOf(argument, hasArgument, 1));
        LineSelectScene* scene = route ? LineSelectScene::create() : nullptr;
        return scene && scene->initWithStation(route) ? scene : nullptr;
    });
    // upgrade:N, N a stage's stationID (default the first stage of the first route).
    registry->add("upgrade", [](const std::string& argument, bool hasArgument) -> engine::Scene* {
        LineData* stage = hasArgument ? stageById(engine::String::toInt(argument)) : firstStage();
        StationUpgradeScene* scene = stage ? StationUpgradeScene::create() : nullptr;
        return scene && scene->initWithStation(stage) ? scene : nullptr;
    });
    // popup: the capacity upgrade's purchase card over the first stage's upgrade screen.
    registry->add("popup", [](const std::string&, bool) -> engine::Scene* {
        LineData* stage = firstStage();
        StationUpgradeScene* scene = stage ? StationUpgradeScene::create() : nullptr;
        if (!scene || !scene->initWithStation(stage)) return nullptr;
        scene->onBtnClick(scene->getCapacityButton());
        return scene;
    });
    // The overlays, over the main menu they belong to.
    registry->add("settings", [](const std::string&, bool) -> engine::Scene* {
        MainMenuScene* menu = MainMenuScene::create();
        if (menu) menu->callSetting();
        return menu;
    });
    registry->add("tutorial", [](const std::string&, bool) -> engine::Scene* {
        MainMenuScene* menu = MainMenuScene::create();
        if (menu) menu->onBtnClick(menu->getTutorialButton());
        return menu;
    });
}
