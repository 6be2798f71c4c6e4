// FadeOut: fades its target from its current opacity down to 0.
#pragma once

#include "actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
};

}  // namespace engine
