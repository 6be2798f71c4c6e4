/*
 * Turns a fixed goal into the offset that the base class animates, once the start position is
 * known.
 */
#include "actions/MoveTo.h"

#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position)
{
    return createObject<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position)
{
    _end = position;
    return MoveBy::init(duration, {});
}

IntervalAction* MoveTo::copy() const
{
    return create(getDuration(), _end);
}

void MoveTo::start(Node* target)
{
    MoveBy::start(target);
    // Needs the _start just read: from x = 2 to x = 10 gives 8.
    _delta = _end - _start;
}

}  // namespace engine
