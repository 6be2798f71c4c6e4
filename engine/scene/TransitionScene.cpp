#include "scene/TransitionScene.h"

#include <algorithm>

#include "scene/Director.h"

namespace engine {

bool TransitionScene::init(float duration, Scene* scene)
{
    if (!scene || !Scene::init()) return false;
    _duration = duration;
    _inScene = retained(scene);
    Director* director = Director::getInstance();
    // The scene running when the transition is made is the one it replaces.
    Scene* running = director->getRunningScene();
    if (running && running != scene) _outScene = retained(running);
    return true;
}

TransitionScene::~TransitionScene()
{
    releaseAndClear(_inScene);
    releaseAndClear(_outScene);
}

float TransitionScene::getProgress() const
{
    if (_duration <= 0) return 1;
    return std::min(1.0f, _elapsed / _duration);
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    _inScene->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    if (_isFinished) return;
    _elapsed += dt;
    if (_elapsed + 1e-5f < _duration) return;
    // Only the running transition hands over; one that another transition
    // is replacing holds its last picture until it is taken down.
    if (Director::getInstance()->getRunningScene() != this) return;
    _isFinished = true;
    unscheduleUpdate();
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit()
{
    Scene::onExit();
    if (_outScene && _outScene->isRunning()) _outScene->onExit();
    if (_isFinished) {
        _inScene->onEnterTransitionDidFinish();
    } else if (_inScene->isRunning()) {
        // Replaced before it finished: the scene it was bringing in never
        // became the running scene, so it leaves with the transition.
        _inScene->onExit();
    }
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    Director* director = Director::getInstance();
    if (_outScene && !director->isSceneInStack(_outScene)) _outScene->cleanup();
    if (!_isFinished && !director->isSceneInStack(_inScene)) _inScene->cleanup();
}

void TransitionScene::visit(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    if (!isVisible()) return;
    const float progress = getProgress();
    if (_outScene) _outScene->visit(queue, parentToWorld.after(getOutSceneTransform(progress)));
    _inScene->visit(queue, parentToWorld.after(getInSceneTransform(progress)));
}

}  // namespace engine
