/*
 * Gives the root node the director's window size, read when init() runs.
 */
#include "scene/Scene.h"

#include "base/Create.h"
#include "scene/Director.h"

namespace engine {

Scene* Scene::create()
{
    return createObject<Scene>();
}

bool Scene::init()
{
    setContentSize(Director::getInstance()->getWindowSize());
    return true;
}

}  // namespace engine
