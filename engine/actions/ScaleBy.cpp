/*
 * Borrows the parent's blending and replaces only the end scale, which depends on the scale found
 * at start.
 */
#include "actions/ScaleBy.h"

#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return createObject<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY)
{
    _factorX = factorX;
    _factorY = factorY;
    return ScaleTo::init(duration, factorX, factorY);
}

IntervalAction* ScaleBy::copy() const
{
    // Copies from the factors, since _endX and _endY change with each start.
    return create(getDuration(), _factorX, _factorY);
}

IntervalAction* ScaleBy::reverse() const
{
    // A factor of 0 has no inverse; 4 is undone by 0.25.
    if (_factorX == 0 || _factorY == 0) return nullptr;
    return create(getDuration(), 1 / _factorX, 1 / _factorY);
}

void ScaleBy::start(Node* target)
{
    // Must come first, as it reads the start scale used below.
    ScaleTo::start(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

}  // namespace engine
