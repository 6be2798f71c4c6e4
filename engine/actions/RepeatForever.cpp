/*
 * Passes each frame time to the inner action's own step and restarts that action when it is done.
 */
#include "actions/RepeatForever.h"

#include "actions/IntervalAction.h"
#include "base/Create.h"

namespace engine {

RepeatForever* RepeatForever::create(IntervalAction* action)
{
    return createObject<RepeatForever>(action);
}

bool RepeatForever::init(IntervalAction* action)
{
    if (!action) return false;
    _inner = retained(action);
    return true;
}

RepeatForever::~RepeatForever()
{
    releaseAndClear(_inner);
}

Action* RepeatForever::copy() const
{
    return create(_inner->copy());
}

Action* RepeatForever::reverse() const
{
    IntervalAction* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::start(Node* target)
{
    Action::start(target);
    _inner->start(target);
}

void RepeatForever::stop()
{
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    _inner->step(dt);
    // The target is read again because the inner step may have stopped this action.
    Node* target = getTarget();
    if (!target || !_inner->isDone()) return;
    // Taken before the restart, which sets elapsed back to 0: a 1 s run at 1.25 s leaves 0.25 s.
    const float overflow = _inner->getElapsed() - _inner->getDuration();
    _inner->start(target);
    // A run of no length is done at once; running it again now would repeat
    // it within the same frame.
    if (_inner->getDuration() <= 0) return;
    // The first step after a start ignores its dt, so an empty one goes first; otherwise the
    // overflow would be lost.
    _inner->step(0);
    if (overflow > 0 && getTarget()) _inner->step(overflow);
}

void RepeatForever::update(float) {}

}  // namespace engine
