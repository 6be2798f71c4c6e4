#include "scenes/ScreenExits.h"

#include <string>

#include "base/Log.h"
#include "data/LineData.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SlideInTransition.h"
#include "shell/SceneRegistry.h"

namespace {

engine::Scene* registered(const std::string& name, const std::string& argument)
{
    engine::Scene* scene = engine::SceneRegistry::getInstance()->create(name, argument, !argument.empty());
    if (scene) return scene;
    engine::log("ScreenExits: no screen '%s%s%s' to go to; an empty scene stands in", name.c_str(),
                argument.empty() ? "" : ":", argument.c_str());
    return engine::Scene::create();
}

}  // namespace

engine::Scene* ScreenExits::mainMenuScene()
{
    return registered("menu", "");
}

engine::Scene* ScreenExits::upgradeScene(LineData* line)
{
    return registered("upgrade", line ? std::to_string(line->stationId) : "");
}

engine::Scene* ScreenExits::stationSelectScene()
{
    return registered("map", "");
}

void ScreenExits::toMainMenu()
{
    engine::Director::getInstance()->replaceScene(
        engine::SlideInTransition::create(0.2f, mainMenuScene(), engine::SlideInTransition::Edge::left));
}
