/*
 * A fade with its end fixed at 255. Its reverse is a plain fade to 0, not a return to the opacity
 * it started from.
 */
#include "actions/FadeIn.h"

#include "actions/FadeOut.h"
#include "base/Create.h"

namespace engine {

FadeIn* FadeIn::create(float duration)
{
    return createObject<FadeIn>(duration);
}

bool FadeIn::init(float duration)
{
    return FadeTo::init(duration, 255);
}

IntervalAction* FadeIn::copy() const
{
    return create(getDuration());
}

IntervalAction* FadeIn::reverse() const
{
    return FadeOut::create(getDuration());
}

}  // namespace engine
