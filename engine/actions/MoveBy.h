// MoveBy: moves its target by a distance over the duration.
#pragma once

#include "actions/IntervalAction.h"
#include "base/Geometry.h"

namespace engine {

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _start;
    Vec2 _delta;
};

}  // namespace engine
