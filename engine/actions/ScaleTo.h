// ScaleTo: scales its target to a scale (x and y apart or together) over
// the duration.
//
// Its reverse scales back to where this action last started from, read when
// the reverse starts, so `Sequence::create({to, to->reverse()})` grows and
// shrinks back; a reverse whose action never ran keeps the scale it finds.
// The reverse retains the action it undoes.
#pragma once

#include "actions/IntervalAction.h"

namespace engine {

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo() = default;
    ~ScaleTo() override;

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    float _startX = 1, _startY = 1;
    float _endX = 1, _endY = 1;

private:
    bool _hasStarted = false;
    ScaleTo* _undone = nullptr;  // retained; the action a reverse undoes
};

}  // namespace engine
