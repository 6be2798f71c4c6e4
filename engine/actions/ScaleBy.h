// ScaleBy: multiplies its target's scale by a factor over the duration.
#pragma once

#include "actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void start(Node* target) override;

private:
    float _factorX = 1, _factorY = 1;
};

}  // namespace engine
