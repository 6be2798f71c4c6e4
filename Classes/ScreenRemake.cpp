/*
 * Makes a new screen of the same kind as the running one, at a moment when nothing would be lost
 * by it. A table pairs each supported screen class with a test for that moment and a maker, and
 * both public methods look the running screen up in it afresh. Nothing is remembered between the
 * two calls, so createAgain can still return null after canCreateAgain has said yes. The new scene
 * is only returned; showing it is left to the caller.
 */
#include "ScreenRemake.h"

#include "network/NetworkLoader.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scenes/CollectionScene.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/LineSelectScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RankingScene.h"
#include "scenes/StationSelectScene.h"
#include "scenes/StationUpgradeScene.h"
#include "scenes/VirtualItemScene.h"
#include "ui/BaseScene.h"

namespace {

// isIdle and create may cast the node without a check, so they are called only after isFor has
// accepted it.
struct Remake {
    bool (*isFor)(engine::Node* screen);
    // Whether the screen is at a point where a new one loses nothing of it.
    bool (*isIdle)(engine::Node* screen);
    engine::Scene* (*create)(engine::Node* screen);
};

// Subclasses match too, so a row for a base class would have to follow the rows for its
// subclasses.
template <class Screen>
bool is(engine::Node* screen)
{
    return dynamic_cast<Screen*>(screen) != nullptr;
}

bool always(engine::Node*)
{
    return true;
}

template <class Screen>
engine::Scene* created(engine::Node*)
{
    return Screen::create();
}

const Remake remakes[] = {
    // The day's remote settings request would be lost with its menu (the next menu asks no more
    // that day).
    {is<MainMenuScene>,
     [](engine::Node* screen) {
         const NetworkLoader* loader = static_cast<MainMenuScene*>(screen)->getLoader();
         return !loader || !loader->isLoading();
     },
     created<MainMenuScene>},
    {is<StationSelectScene>, always, [](engine::Node*) { return StationSelectScene::scene(); }},
    {is<LineSelectScene>, always,
     [](engine::Node* screen) -> engine::Scene* {
         // The route is read from the old screen, which must therefore still be alive here.
         return LineSelectScene::scene(static_cast<LineSelectScene*>(screen)->getRoute());
     }},
    {is<StationUpgradeScene>, always,
     [](engine::Node* screen) -> engine::Scene* {
         return StationUpgradeScene::scene(static_cast<StationUpgradeScene*>(screen)->getStage());
     }},
    {is<CustomerCenterScene>, always, created<CustomerCenterScene>},
    {is<CollectionScene>, always, created<CollectionScene>},
    {is<VirtualItemScene>, always, created<VirtualItemScene>},
    {is<RankingScene>, always, created<RankingScene>},
};

// The running screen: the scene itself, or the layer a plain scene carries first.
engine::Node* runningScreen()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    if (dynamic_cast<BaseScene*>(scene) || scene->getChildren().empty()) return scene;
    return scene->getChildren()[0];
}

// A transition or an open overlay rules out every screen. The first row that fits decides alone:
// if its screen is not idle, the answer is null and no later row is tried.
const Remake* remakeFor(engine::Node* screen)
{
    if (!screen || engine::Director::getInstance()->isInTransition()) return nullptr;
    if (BaseScene* scene = BaseScene::sceneOf(screen); scene && scene->hasOverlay()) return nullptr;
    for (const Remake& remake : remakes) {
        if (remake.isFor(screen)) return remake.isIdle(screen) ? &remake : nullptr;
    }
    return nullptr;
}

}  // namespace

bool ScreenRemake::canCreateAgain()
{
    return remakeFor(runningScreen()) != nullptr;
}

engine::Scene* ScreenRemake::createAgain()
{
    engine::Node* screen = runningScreen();
    const Remake* remake = remakeFor(screen);
    return remake ? remake->create(screen) : nullptr;
}
