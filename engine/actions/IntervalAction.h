// IntervalAction: an action with a duration, driven with a normalised time
// t from 0 to 1. Subclasses (also outside the engine) override start,
// update and copy, and reverse where it makes sense.
//
// Stepping rule: the first step after start shows t = 0 and uses no time;
// each later step adds its dt; the step whose elapsed time reaches the
// duration (within 1e-5 s, so rounding of frame times adds no extra step)
// shows t = 1 exactly and ends the action. A 0.3 s action stepped at 60
// frames per second therefore updates 19 times: 0, 1/18, ..., 17/18, 1. A
// duration of 0 or less shows t = 1 on its first step and ends.
#pragma once

#include "actions/Action.h"

namespace engine {

class IntervalAction : public Action {
public:
    bool init(float duration);

    // Narrowed so that copies and reverses go straight into sequences.
    IntervalAction* copy() const override = 0;
    IntervalAction* reverse() const override { return nullptr; }

    float getDuration() const { return _duration; }
    float getElapsed() const { return static_cast<float>(_elapsed); }

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

private:
    float _duration = 0;
    double _elapsed = 0;
    bool _isFirstStep = true;
};

}  // namespace engine
