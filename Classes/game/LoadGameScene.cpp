/*
 * Serves as a stepping stone to the game: scene() stores the stage, and the end of the entering
 * transition replaces this scene with the one GameLayer builds for it.
 */
#include "game/LoadGameScene.h"

#include "base/Create.h"
#include "base/Log.h"
#include "game/GameLayer.h"
#include "scene/Director.h"

LoadGameScene* LoadGameScene::scene(LineData* line)
{
    return engine::createObject<LoadGameScene>(line);
}

bool LoadGameScene::init(LineData* stage)
{
    if (!Scene::init()) return false;
    line = stage;
    return true;
}

void LoadGameScene::onEnterTransitionDidFinish()
{
    Scene::onEnterTransitionDidFinish();
    engine::log("load game");
    engine::Director::getInstance()->replaceScene(GameLayer::scene(line));
}
