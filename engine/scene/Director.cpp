#include "scene/Director.h"

#include <algorithm>

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/MainThreadQueue.h"
#include "scene/RenderDevice.h"
#include "scene/RenderQueue.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "scene/TransitionScene.h"

namespace engine {

namespace {
Director* instance = nullptr;
}  // namespace

Director* Director::getInstance()
{
    if (!instance) instance = new Director();
    return instance;
}

void Director::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

Director::Director() : _scheduler(new Scheduler()), _actionManager(new ActionManager())
{
    _scheduler->scheduleUpdate(_actionManager, selector(&ActionManager::update), false);
}

Director::~Director()
{
    // Scenes leave while the scheduler and the action manager still stand:
    // their nodes unschedule themselves on the way out.
    removeAllScenes();
    _scheduler->unscheduleEverything();
    _actionManager->removeAllActions();
    _actionManager->release();
    _scheduler->release();
}

void Director::setWindowSize(Size size)
{
    _windowSize = size;
}

void Director::setContentScaleFactor(float factor)
{
    if (factor > 0) _contentScaleFactor = factor;
}

void Director::setAnimationInterval(double seconds)
{
    if (seconds > 0) _animationInterval = seconds;
}

void Director::runWithScene(Scene* scene)
{
    if (!_scenes.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) return;
    if (_scenes.empty()) {
        pushScene(scene);
        return;
    }
    Scene* dropped = _scenes.back();
    _scenes.back() = retained(scene);
    dropScene(dropped);
    _nextScene = scene;
    _cleanupRunningScene = true;
}

void Director::pushScene(Scene* scene)
{
    if (!scene) return;
    _scenes.push_back(retained(scene));
    _nextScene = scene;
    _cleanupRunningScene = false;
}

void Director::popScene()
{
    if (_scenes.empty()) return;
    Scene* dropped = _scenes.back();
    _scenes.pop_back();
    dropScene(dropped);
    if (_scenes.empty()) {
        _nextScene = nullptr;
        end();
        return;
    }
    _nextScene = _scenes.back();
    _cleanupRunningScene = true;
}

void Director::dropScene(Scene* scene)
{
    // The running scene is cleaned up when it leaves (setNextScene). Any other
    // scene off the stack left the running scene when a scene was pushed over
    // it, or never came in; its actions and scheduled work would otherwise
    // hold its nodes for good. A transition that never ran has nothing of its
    // own; its out-scene is the running one.
    if (scene != _runningScene && !scene->isRunning() && !isSceneInStack(scene)) {
        Scene* leaving = scene;
        if (auto* transition = dynamic_cast<TransitionScene*>(scene)) leaving = transition->getInScene();
        if (!leaving->isRunning() && !isSceneInStack(leaving)) leaving->cleanup();
    }
    scene->release();
}

bool Director::isSceneInStack(const Scene* scene) const
{
    return std::find(_scenes.begin(), _scenes.end(), scene) != _scenes.end();
}

bool Director::isInTransition() const
{
    return dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
}

void Director::end()
{
    _isEnding = true;
}

void Director::pause()
{
    _paused = true;
}

void Director::resume()
{
    _paused = false;
}

void Director::startAnimation()
{
    _animating = true;
}

void Director::stopAnimation()
{
    _animating = false;
}

void Director::setOverlay(Node* node)
{
    if (node == _overlay) return;
    if (node) node->retain();
    if (Node* old = _overlay) {
        _overlay = nullptr;
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old->release();
    }
    _overlay = node;
    if (node) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

void Director::setNextScene()
{
    Scene* next = _nextScene;
    _nextScene = nullptr;
    Scene* old = _runningScene;
    if (!next || next == old) return;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    // A finished transition hands over to the scene it has already entered.
    const bool isHandOver = oldTransition && oldTransition->getInScene() == next;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

    // A transition coming in keeps the old scene running until it finishes;
    // a transition going out exits its own scenes (see TransitionScene).
    if (old && !nextIsTransition) {
        old->onExit();
        if (_cleanupRunningScene) old->cleanup();
    }
    _runningScene = retained(next);
    if (old) old->release();
    if (!isHandOver) {
        next->onEnter();
        if (!nextIsTransition) next->onEnterTransitionDidFinish();
    }
}

void Director::removeAllScenes()
{
    std::vector<Scene*> scenes;
    scenes.swap(_scenes);
    _nextScene = nullptr;
    if (Scene* running = _runningScene) {
        _runningScene = nullptr;
        if (running->isRunning()) running->onExit();
        running->cleanup();
        running->release();
    }
    for (Scene* scene : scenes) scene->cleanup();
    for (Scene* scene : scenes) scene->release();
    setOverlay(nullptr);
}

void Director::mainLoop(float dt)
{
    MainThreadQueue::getInstance()->runPending();
    if (_isEnding) {
        _isEnding = false;
        removeAllScenes();
        _hasEnded = true;
    } else if (_animating) {
        if (!_paused) _scheduler->update(dt);
        if (_nextScene) setNextScene();
        if (_renderDevice) {
            RenderQueue queue;
            visit(queue);
            _renderDevice->render(queue);
        }
        ++_frameCount;
    }
    AutoreleasePool::current().drain();
}

void Director::visit(RenderQueue& queue)
{
    const AffineTransform identity;
    if (_runningScene) _runningScene->visit(queue, identity);
    if (_overlay) _overlay->visit(queue, identity);
}

}  // namespace engine
