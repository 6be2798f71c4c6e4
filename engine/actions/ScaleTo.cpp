/*
 * Blends each axis from the scale found at start to an end scale. A reverse is another object of
 * the same type that holds a link to the action it undoes and takes its end from there when it
 * starts.
 */
#include "actions/ScaleTo.h"

#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createObject<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    _endX = scaleX;
    _endY = scaleY;
    return IntervalAction::init(duration);
}

ScaleTo::~ScaleTo()
{
    if (_undone) _undone->release();
}

IntervalAction* ScaleTo::copy() const
{
    ScaleTo* action = create(getDuration(), _endX, _endY);
    // Without the link, a copied reverse would scale to fixed values instead of following the
    // undone action.
    if (action && _undone) action->_undone = retained(_undone);
    return action;
}

IntervalAction* ScaleTo::reverse() const
{
    // These end values are provisional: start replaces them through _undone.
    ScaleTo* action = create(getDuration(), _startX, _startY);
    // Holding the undone action changes only its count, not what it does.
    if (action) action->_undone = retained(const_cast<ScaleTo*>(this));
    return action;
}

void ScaleTo::start(Node* target)
{
    IntervalAction::start(target);
    _hasStarted = true;
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    if (_undone) {
        // If the undone action grew from 1 to 2, its _startX is 1, so this run ends at 1.
        _endX = _undone->_hasStarted ? _undone->_startX : _startX;
        _endY = _undone->_hasStarted ? _undone->_startY : _startY;
    }
}

void ScaleTo::update(float t)
{
    if (Node* target = getTarget()) {
        target->setScaleX(_startX + (_endX - _startX) * t);
        target->setScaleY(_startY + (_endY - _startY) * t);
    }
}

}  // namespace engine
