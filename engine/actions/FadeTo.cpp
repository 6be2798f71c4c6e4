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

IntervalAction* FadeTo::copy() const
{
    return create(getDuration(), _endOpacity);
}

void FadeTo::start(Node* target)
{
    IntervalAction::start(target);
    _startOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (Node* target = getTarget()) {
        const float value = _startOpacity + (float(_endOpacity) - float(_startOpacity)) * t;
        target->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
    }
}

}  // namespace engine
