// FadeIn: fades its target from its current opacity up to 255.
#pragma once

#include "actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
};

}  // namespace engine
