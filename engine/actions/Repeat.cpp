/*
 * Maps its own t onto a count of inner runs and drives the inner action through update alone, so
 * the inner clock is never used. Runs passed over within one frame are still finished one by one.
 */
#include "actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "base/Create.h"

namespace engine {

Repeat* Repeat::create(IntervalAction* action, unsigned times)
{
    return createObject<Repeat>(action, times);
}

bool Repeat::init(IntervalAction* action, unsigned times)
{
    if (!action) return false;
    _inner = retained(action);
    _times = times;
    return IntervalAction::init(std::max(0.0f, action->getDuration()) * static_cast<float>(times));
}

Repeat::~Repeat()
{
    releaseAndClear(_inner);
}

IntervalAction* Repeat::copy() const
{
    return create(_inner->copy(), _times);
}

IntervalAction* Repeat::reverse() const
{
    IntervalAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

void Repeat::start(Node* target)
{
    IntervalAction::start(target);
    _finishedRuns = 0;
    if (_times > 0) _inner->start(target);
}

void Repeat::stop()
{
    // Once all runs are finished, update has already stopped the inner action.
    if (_finishedRuns < _times) _inner->stop();
    IntervalAction::stop();
}

void Repeat::update(float t)
{
    const float single = _inner->getDuration();
    double runs = 0;
    // The exact count is used at the end, so rounding cannot leave the last run open.
    if (t >= 1)
        runs = _times;
    else if (single > 0)
        runs = std::min<double>(_times, t * getDuration() / single);
    // Three runs of 2 s at t = 0.5 give 1.5: one whole run, then the inner action at 0.5.
    const auto whole = static_cast<unsigned>(std::floor(runs));
    while (_finishedRuns < whole) {
        _inner->update(1);
        Node* target = getTarget();
        if (!target) return;  // a call-back stopped the repeat
        _inner->stop();
        if (++_finishedRuns < _times) _inner->start(target);
    }
    if (_finishedRuns < _times) _inner->update(static_cast<float>(runs - whole));
}

}  // namespace engine
