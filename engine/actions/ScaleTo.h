// ScaleTo: scales its target to a scale (x and y apart or together) over
// the duration.
#pragma once

#include "actions/IntervalAction.h"

namespace engine {

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    IntervalAction* copy() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    float _startX = 1, _startY = 1;
    float _endX = 1, _endY = 1;
};

}  // namespace engine
