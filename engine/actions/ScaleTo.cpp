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

IntervalAction* ScaleTo::copy() const
{
    return create(getDuration(), _endX, _endY);
}

void ScaleTo::start(Node* target)
{
    IntervalAction::start(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (Node* target = getTarget()) {
        target->setScaleX(_startX + (_endX - _startX) * t);
        target->setScaleY(_startY + (_endY - _startY) * t);
    }
}

}  // namespace engine
