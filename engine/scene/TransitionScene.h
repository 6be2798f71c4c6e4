// TransitionScene: a scene that shows the change from the running scene to
// a new one over a duration, then hands the director over to the new scene.
// It retains both scenes and draws them itself (they are not its children).
//
// Hooks, for the scene coming in (B) and the one going out (A): B.onEnter
// when the transition starts; when it has finished, A.onExit, then
// B.onEnterTransitionDidFinish. A is cleaned up unless it stays on the
// director's stack (a push).
#pragma once

#include "scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool init(float duration, Scene* scene);
    ~TransitionScene() override;

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // 0 at the start, 1 when finished.
    float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

protected:
    // Where each scene is drawn at `progress` (0..1), relative to the window.
    virtual AffineTransform getInSceneTransform(float progress) const = 0;
    virtual AffineTransform getOutSceneTransform(float progress) const = 0;

private:
    float _duration = 0;
    float _elapsed = 0;
    bool _isFinished = false;
    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
};

}  // namespace engine
