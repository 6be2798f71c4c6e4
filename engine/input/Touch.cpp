/*
 * Tracks where a contact is, was and began.
 */
#include "input/Touch.h"

#include "base/Create.h"

namespace engine {

Touch* Touch::create(Vec2 location)
{
    return createObject<Touch>(location);
}

bool Touch::init(Vec2 location)
{
    // All three start equal, so the delta is zero until the first move.
    _location = _previousLocation = _startLocation = location;
    return true;
}

void Touch::moveTo(Vec2 location)
{
    _previousLocation = _location;
    _location = location;
}

}  // namespace engine
