// SlideInTransition: the new scene slides in from the left or right edge of
// the window, pushing the old one out at the other edge, easing out.
#pragma once

#include "scene/TransitionScene.h"

namespace engine {

class SlideInTransition : public TransitionScene {
public:
    enum class Edge { left, right };

    static SlideInTransition* create(float duration, Scene* scene, Edge from);
    bool init(float duration, Scene* scene, Edge from);

protected:
    AffineTransform getInSceneTransform(float progress) const override;
    AffineTransform getOutSceneTransform(float progress) const override;

private:
    float slideOffset(float progress) const;

    Edge _from = Edge::left;
};

}  // namespace engine
