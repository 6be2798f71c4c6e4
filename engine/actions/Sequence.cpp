/*
 * Keeps a running table of end times and a cursor to the current action. Each update turns t into
 * seconds, finishes the actions whose end has passed, and gives the one still running its own
 * share of time. An action is started only when its turn comes, so it sees the target as the one
 * before left it.
 */
#include "actions/Sequence.h"

#include <algorithm>

#include "base/Create.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<IntervalAction*> actions)
{
    return create(std::vector<IntervalAction*>(actions));
}

Sequence* Sequence::create(const std::vector<IntervalAction*>& actions)
{
    return createObject<Sequence>(actions);
}

bool Sequence::init(const std::vector<IntervalAction*>& actions)
{
    // Checked before anything is retained or stored.
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) return false;
    float end = 0;
    for (IntervalAction* action : actions) {
        _actions.push_back(retained(action));
        // Counting negative durations as 0 keeps the end times from falling: 1, 0 and 2 s give 1,
        // 1 and 3.
        end += std::max(0.0f, action->getDuration());
        _ends.push_back(end);
    }
    return IntervalAction::init(end);
}

Sequence::~Sequence()
{
    for (IntervalAction* action : _actions) action->release();
}

IntervalAction* Sequence::copy() const
{
    std::vector<IntervalAction*> copies;
    for (IntervalAction* action : _actions) copies.push_back(action->copy());
    return create(copies);
}

IntervalAction* Sequence::reverse() const
{
    std::vector<IntervalAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        IntervalAction* action = (*it)->reverse();
        if (!action) return nullptr;
        reversed.push_back(action);
    }
    return create(reversed);
}

void Sequence::start(Node* target)
{
    IntervalAction::start(target);
    _current = 0;
    _hasStartedCurrent = false;
}

void Sequence::stop()
{
    // Earlier actions were stopped as they finished and later ones have not started.
    if (_hasStartedCurrent && _current < _actions.size()) _actions[_current]->stop();
    _hasStartedCurrent = false;
    IntervalAction::stop();
}

void Sequence::update(float t)
{
    const bool isAtEnd = t >= 1;
    const float now = t * getDuration();
    while (_current < _actions.size()) {
        Node* target = getTarget();
        if (!target) return;  // a call-back stopped the sequence
        IntervalAction* action = _actions[_current];
        if (!_hasStartedCurrent) {
            action->start(target);
            _hasStartedCurrent = true;
        }
        const float begin = _current == 0 ? 0 : _ends[_current - 1];
        const float end = _ends[_current];
        if (!isAtEnd && now < end) {
            // With actions of 1 s and 2 s, t = 0.5 is 1.5 s, so the second gets (1.5 - 1) / 2 =
            // 0.25.
            action->update((now - begin) / (end - begin));
            return;
        }
        action->update(1);
        // If the sequence was stopped during the update, stop has already dealt with this action.
        if (!getTarget()) return;
        action->stop();
        _hasStartedCurrent = false;
        ++_current;
    }
}

}  // namespace engine
