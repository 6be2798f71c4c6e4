// MoveTo: moves its target to a position over the duration.
#pragma once

#include "actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);

    IntervalAction* copy() const override;
    // The way back depends on where the target started: none.
    IntervalAction* reverse() const override { return nullptr; }
    void start(Node* target) override;

private:
    Vec2 _end;
};

}  // namespace engine
