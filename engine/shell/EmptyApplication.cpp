/*
 * Runs the director on one plain scene; returning to the foreground undoes stopAnimation and pause
 * with their counterparts.
 */
#include "shell/EmptyApplication.h"

#include "scene/Director.h"
#include "scene/Scene.h"

namespace engine {

bool EmptyApplication::applicationDidFinishLaunching()
{
    Scene* scene = Scene::create();
    // Without a scene the director is not started and the launch reports failure.
    if (!scene) return false;
    Director::getInstance()->runWithScene(scene);
    return true;
}

void EmptyApplication::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
    Director::getInstance()->pause();
}

void EmptyApplication::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
    Director::getInstance()->resume();
}

}  // namespace engine
