// Director: the one object that runs the game: the window's size and scale,
// the stack of scenes (retained), the overlay drawn above every scene
// (retained), the scheduler and action manager it owns, and the render device
// it borrows. mainLoop(dt) is one frame; the shell or a test drives it.
#pragma once

#include <vector>

#include "base/Geometry.h"

namespace engine {

class ActionManager;
class Node;
class RenderDevice;
class RenderQueue;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();
    // Every scene and the overlay leave and are cleaned up, and all scheduled
    // work and actions are dropped; the next getInstance() starts with the
    // defaults (window 1024 x 768, scale factor 1, 1/60 s, running, not
    // paused, no render device). Tests start over with it, one per scene.
    static void destroyInstance();

    // The window in window units; positions are window pixels, so its size
    // in pixels is the same.
    void setWindowSize(Size size);
    Size getWindowSize() const { return _windowSize; }
    Size getWindowSizeInPixels() const { return _windowSize; }
    // Texture pixels per window unit: a texture's content size is its pixel
    // size divided by this.
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // Seconds per frame the shell aims for.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }

    // Scenes change at the next frame, before it is drawn. With a transition
    // scene, the transition runs first and hands over to its scene.
    Scene* getRunningScene() const { return _runningScene; }
    void runWithScene(Scene* scene);
    // The new scene takes the place of the top one, which is cleaned up
    // (also when it lies under a scene popped in the same frame).
    void replaceScene(Scene* scene);
    // The top scene stays on the stack, paused out of the running scene.
    void pushScene(Scene* scene);
    // Back to the scene below; ends the director when there is none.
    void popScene();
    std::size_t getSceneCount() const { return _scenes.size(); }
    // A transition is running: input should wait, as a tap would reach
    // both scenes.
    bool isInTransition() const;
    bool isSceneInStack(const Scene* scene) const;
    // At the next frame every scene leaves; the shell then quits.
    void end();
    bool hasEnded() const { return _hasEnded; }

    // Paused: frames are drawn but the scheduler (actions included) stands
    // still.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // Stopped: frames do nothing but run the main thread's pending work and
    // drain the autorelease pool (the application is in the background).
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _animating; }

    // Drawn above the running scene and running with it (the desktop host's
    // alerts); null removes it.
    void setOverlay(Node* node);
    Node* getOverlay() const { return _overlay; }

    void setRenderDevice(RenderDevice* device) { _renderDevice = device; }
    RenderDevice* getRenderDevice() const { return _renderDevice; }
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }

    // One frame: the main thread's pending work, the scheduler step of `dt`
    // seconds (actions first), a pending scene change, drawing into the
    // render device when there is one, then the autorelease pool is drained.
    void mainLoop(float dt);
    // The quads of the running scene and the overlay, as mainLoop draws them.
    void visit(RenderQueue& queue);
    unsigned long getFrameCount() const { return _frameCount; }

private:
    Director();
    ~Director();
    void setNextScene();
    // Releases a scene taken off the stack, cleaning it up first when it is
    // not the running one.
    void dropScene(Scene* scene);
    // Every scene and the overlay leave, the running one first.
    void removeAllScenes();

    Size _windowSize{1024, 768};
    float _contentScaleFactor = 1;
    double _animationInterval = 1.0 / 60;

    std::vector<Scene*> _scenes;     // retained; the top is the current one
    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // borrowed from the stack
    bool _cleanupRunningScene = false;
    bool _isEnding = false;
    bool _hasEnded = false;
    bool _paused = false;
    bool _animating = true;
    unsigned long _frameCount = 0;

    Node* _overlay = nullptr;               // retained
    RenderDevice* _renderDevice = nullptr;  // borrowed
    Scheduler* _scheduler;                  // owned
    ActionManager* _actionManager;          // owned
};

}  // namespace engine
