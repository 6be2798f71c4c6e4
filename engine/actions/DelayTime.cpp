/*
 * Creates waits; copying or reversing one gives a new wait of equal length.
 */
#include "actions/DelayTime.h"

#include "base/Create.h"

namespace engine {

DelayTime* DelayTime::create(float duration)
{
    return createObject<DelayTime>(duration);
}

IntervalAction* DelayTime::copy() const
{
    return create(getDuration());
}

IntervalAction* DelayTime::reverse() const
{
    return create(getDuration());
}

}  // namespace engine
