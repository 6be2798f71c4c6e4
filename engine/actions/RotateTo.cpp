/*
 * Works out the shorter signed turn at start, then blends linearly along it.
 */
#include "actions/RotateTo.h"

#include <cmath>

#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createObject<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    _end = degrees;
    return IntervalAction::init(duration);
}

IntervalAction* RotateTo::copy() const
{
    return create(getDuration(), _end);
}

void RotateTo::start(Node* target)
{
    IntervalAction::start(target);
    _start = std::fmod(target->getRotation(), 360.0f);
    // fmod keeps the sign, so the difference lies between -360 and 360. From 350 to 10 it is -340,
    // which becomes 20; exactly 180 either way is kept.
    _delta = std::fmod(_end - _start, 360.0f);
    if (_delta > 180) _delta -= 360;
    if (_delta < -180) _delta += 360;
}

void RotateTo::update(float t)
{
    if (Node* target = getTarget()) target->setRotation(_start + _delta * t);
}

}  // namespace engine
