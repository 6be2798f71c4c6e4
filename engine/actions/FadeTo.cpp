/*
 * Blends linearly from the opacity found at start to the end value. A reverse keeps a link to the
 * action it undoes and settles its end value only when it starts.
 */
#include "actions/FadeTo.h"

#include <cmath>

#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    return createObject<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    _endOpacity = opacity;
    return IntervalAction::init(duration);
}

FadeTo::~FadeTo()
{
    if (_undone) _undone->release();
}

IntervalAction* FadeTo::copy() const
{
    FadeTo* action = create(getDuration(), _endOpacity);
    // A copied reverse must keep the link, or it would fade to a fixed value.
    if (action && _undone) action->_undone = retained(_undone);
    return action;
}

IntervalAction* FadeTo::reverse() const
{
    // This end value is provisional; start replaces it.
    FadeTo* action = create(getDuration(), _startOpacity);
    // Holding the undone action changes only its count, not what it does.
    if (action) action->_undone = retained(const_cast<FadeTo*>(this));
    return action;
}

void FadeTo::start(Node* target)
{
    IntervalAction::start(target);
    _hasStarted = true;
    _startOpacity = target->getOpacity();
    // If the undone action started at 200 and faded to 50, the reverse starts at 50 and ends at
    // 200.
    if (_undone) _endOpacity = _undone->_hasStarted ? _undone->_startOpacity : _startOpacity;
}

void FadeTo::update(float t)
{
    if (Node* target = getTarget()) {
        const float value = _startOpacity + (float(_endOpacity) - float(_startOpacity)) * t;
        target->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
    }
}

}  // namespace engine
