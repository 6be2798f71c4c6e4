/*
 * Holds the stage and the exits from creation until the entering transition ends, and only then
 * asks the exits to open the game for that stage.
 */
#include "game/LoadGameScene.h"

#include "base/Create.h"
#include "base/Log.h"
#include "game/GameExits.h"

LoadGameScene* LoadGameScene::scene(LineData* line, GameExits& exits)
{
    return engine::createObject<LoadGameScene>(line, exits);
}

bool LoadGameScene::init(LineData* stage, GameExits& gameExits)
{
    if (!Scene::init()) return false;
    line = stage;
    exits = &gameExits;
    return true;
}

void LoadGameScene::onEnterTransitionDidFinish()
{
    Scene::onEnterTransitionDidFinish();
    engine::log("load game");
    exits->toGame(line);
}
