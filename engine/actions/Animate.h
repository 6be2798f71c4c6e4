// Animate: shows the frames of an animation (retained) on its target
// sprite, one after the other, over the animation's duration. The frame
// shown at time t is frame floor(t * count), the last one at the end.
#pragma once

#include "actions/IntervalAction.h"

namespace engine {

class Animation;
class Sprite;

class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }

    IntervalAction* copy() const override;
    // The frames in reverse order.
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    Animation* _animation = nullptr;  // retained
    Sprite* _sprite = nullptr;        // the target when it is a sprite; borrowed
    int _shownIndex = -1;
};

}  // namespace engine
