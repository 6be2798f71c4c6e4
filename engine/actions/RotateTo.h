// RotateTo: turns its target to an angle (degrees, clockwise) the short way
// round over the duration.
#pragma once

#include "actions/IntervalAction.h"

namespace engine {

class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    IntervalAction* copy() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    float _end = 0;
    float _start = 0;
    float _delta = 0;
};

}  // namespace engine
