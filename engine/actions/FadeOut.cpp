/*
 * A fade with its end fixed at 0. Its reverse is a plain fade to 255, not a return to the opacity
 * it started from.
 */
#include "actions/FadeOut.h"

#include "actions/FadeIn.h"
#include "base/Create.h"

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    return createObject<FadeOut>(duration);
}

bool FadeOut::init(float duration)
{
    return FadeTo::init(duration, 0);
}

IntervalAction* FadeOut::copy() const
{
    return create(getDuration());
}

IntervalAction* FadeOut::reverse() const
{
    return FadeIn::create(getDuration());
}

}  // namespace engine
