/*
 * Reads the target's position once at start and computes each update from it, so rounding does not
 * build up from frame to frame.
 */
#include "actions/MoveBy.h"

#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta)
{
    return createObject<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta)
{
    _delta = delta;
    return IntervalAction::init(duration);
}

IntervalAction* MoveBy::copy() const
{
    return create(getDuration(), _delta);
}

IntervalAction* MoveBy::reverse() const
{
    return create(getDuration(), -_delta);
}

void MoveBy::start(Node* target)
{
    IntervalAction::start(target);
    // _start belongs to this run: starting the action again moves on from wherever the target then
    // is.
    _start = target->getPosition();
}

void MoveBy::update(float t)
{
    if (Node* target = getTarget()) target->setPosition(_start + _delta * t);
}

}  // namespace engine
