/*
 * Stores the rotation found at start and sets start plus delta times t on each update; the angle
 * is not wrapped, so 720 makes two full turns.
 */
#include "actions/RotateBy.h"

#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees)
{
    return createObject<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees)
{
    _delta = degrees;
    return IntervalAction::init(duration);
}

IntervalAction* RotateBy::copy() const
{
    return create(getDuration(), _delta);
}

IntervalAction* RotateBy::reverse() const
{
    return create(getDuration(), -_delta);
}

void RotateBy::start(Node* target)
{
    IntervalAction::start(target);
    // Read on every start, so a repeated run turns on from the angle reached.
    _start = target->getRotation();
}

void RotateBy::update(float t)
{
    if (Node* target = getTarget()) target->setRotation(_start + _delta * t);
}

}  // namespace engine
