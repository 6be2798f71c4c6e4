/*
 * Starts the actions together in list order and gives each its own normalised time, worked out
 * from the shared elapsed seconds. Shorter actions finish early: they are stopped once, flagged in
 * _isFinished and then skipped by both update and stop.
 */
#include "actions/Spawn.h"

#include <algorithm>

#include "base/Create.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<IntervalAction*> actions)
{
    return create(std::vector<IntervalAction*>(actions));
}

Spawn* Spawn::create(const std::vector<IntervalAction*>& actions)
{
    return createObject<Spawn>(actions);
}

bool Spawn::init(const std::vector<IntervalAction*>& actions)
{
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) return false;
    float longest = 0;
    for (IntervalAction* action : actions) {
        _actions.push_back(retained(action));
        // Starting from 0 means negative durations never make the total negative.
        longest = std::max(longest, action->getDuration());
    }
    _isFinished.assign(_actions.size(), false);
    return IntervalAction::init(longest);
}

Spawn::~Spawn()
{
    for (IntervalAction* action : _actions) action->release();
}

IntervalAction* Spawn::copy() const
{
    std::vector<IntervalAction*> copies;
    for (IntervalAction* action : _actions) copies.push_back(action->copy());
    return create(copies);
}

IntervalAction* Spawn::reverse() const
{
    std::vector<IntervalAction*> reversed;
    for (IntervalAction* action : _actions) {
        IntervalAction* back = action->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::start(Node* target)
{
    IntervalAction::start(target);
    // Cleared on each start so that the spawn can run again, for instance inside a repeat.
    _isFinished.assign(_actions.size(), false);
    for (IntervalAction* action : _actions) action->start(target);
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (!_isFinished[i]) _actions[i]->stop();
    IntervalAction::stop();
}

void Spawn::update(float t)
{
    const float now = t * getDuration();
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!getTarget()) return;  // a call-back stopped the spawn
        if (_isFinished[i]) continue;
        const float duration = _actions[i]->getDuration();
        // With actions of 1 s and 4 s, t = 0.5 is 2 s: the first is capped at 1 and the second
        // gets 0.5. At t = 1 all get exactly 1, whatever the rounding, and a duration of 0 or less
        // is never divided by.
        const float local = (t >= 1 || duration <= 0) ? 1 : std::min(1.0f, now / duration);
        _actions[i]->update(local);
        // Without a target the spawn was stopped during this update, and its stop has already
        // reached this unflagged action.
        if (local >= 1 && getTarget()) {
            _actions[i]->stop();
            _isFinished[i] = true;
        }
    }
}

}  // namespace engine
