// DelayTime: does nothing for its duration (a wait inside a sequence).
#pragma once

#include "actions/IntervalAction.h"

namespace engine {

class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void update(float) override {}
};

}  // namespace engine
