// RotateBy: turns its target by an angle (degrees, clockwise) over the
// duration.
#pragma once

#include "actions/IntervalAction.h"

namespace engine {

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    float _start = 0;
    float _delta = 0;
};

}  // namespace engine
