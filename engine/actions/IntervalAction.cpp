#include "actions/IntervalAction.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are floats: a 0.3 s action at 1/60 s must end on its 18th
// frame even when 18 rounded steps sum to a hair under 0.3.
constexpr double endTolerance = 1e-5;
}  // namespace

bool IntervalAction::init(float duration)
{
    _duration = duration;
    return true;
}

void IntervalAction::start(Node* target)
{
    Action::start(target);
    _elapsed = 0;
    _isFirstStep = true;
}

void IntervalAction::step(float dt)
{
    if (_isFirstStep)
        _isFirstStep = false;
    else
        _elapsed += dt;
    if (isDone()) {
        update(1);
        return;
    }
    update(static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0)));
}

bool IntervalAction::isDone() const
{
    return _duration <= 0 || _elapsed + endTolerance >= _duration;
}

}  // namespace engine
