#include "scenes/ScreenExits.h"

#include "base/Log.h"
#include "data/LineData.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SlideInTransition.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NextScreenPictures.h"
#include "scenes/NoticeScene.h"
#include "scenes/ResultScene.h"
#include "scenes/StationSelectScene.h"
#include "scenes/StationUpgradeScene.h"

namespace {

engine::Scene* orStandIn(engine::Scene* scene, const char* name)
{
    if (scene) return scene;
    engine::log("ScreenExits: the %s could not be made; an empty scene stands in", name);
    return engine::Scene::create();
}

class GameScreenExits : public GameExits {
public:
    void toMainMenu() override { ScreenExits::toMainMenu(); }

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
        if (!notice || !notice->initWithPassengerID(passengerId)) return nullptr;
        notice->setCallBack(target, selector);
        return notice;
    }

    void preloadPictures() override { NextScreenPictures::preloadAfter("GameLayer"); }
};

}  // namespace

GameExits& ScreenExits::gameExits()
{
    static GameScreenExits exits;
    return exits;
}

engine::Scene* ScreenExits::mainMenuScene()
{
    return orStandIn(MainMenuScene::create(), "main menu");
}

engine::Scene* ScreenExits::upgradeScene(LineData* line)
{
    StationUpgradeScene* upgrade = line ? StationUpgradeScene::create() : nullptr;
    return orStandIn(upgrade && upgrade->initWithStation(line) ? upgrade : nullptr, "upgrade screen");
}

engine::Scene* ScreenExits::stationSelectScene()
{
    return orStandIn(StationSelectScene::scene(), "route map");
}

void ScreenExits::toMainMenu()
{
    engine::Director::getInstance()->replaceScene(
        engine::SlideInTransition::create(0.2f, mainMenuScene(), engine::SlideInTransition::Edge::left));
}
