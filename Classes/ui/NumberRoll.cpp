/*
 * Sets a label's text to a number that moves evenly from a start value to an end value, with a
 * sound at each step. The start value must be in place before start(), which fixes the distance
 * that update() then works back from the end.
 */
#include "ui/NumberRoll.h"

#include <cstdio>

#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Log.h"
#include "text/Label.h"

NumberRoll* NumberRoll::create(float duration, float end, const char* format)
{
    return engine::createObject<NumberRoll>(duration, end, format);
}

NumberRoll* NumberRoll::actionWithDuration(float duration, float end, const char* format)
{
    return create(duration, end, format);
}

bool NumberRoll::initWithDuration(float duration, float end, const char* text)
{
    if (!IntervalAction::init(duration)) return false;
    currentNum = 0;
    endNum = end;
    format = text ? text : "%.0f";
    return true;
}

engine::IntervalAction* NumberRoll::copy() const
{
    return create(getDuration(), endNum, format.c_str());
}

void NumberRoll::start(engine::Node* target)
{
    IntervalAction::start(target);
    // From 20 to 100 the distance is 80, and at t = 0.25 update() shows 100 - 80 * 0.75 = 40.
    delta = endNum - currentNum;
    if (!dynamic_cast<engine::Label*>(target)) engine::log("NumberRoll: the target is not a text label");
}

void NumberRoll::update(float t)
{
    auto* label = dynamic_cast<engine::Label*>(getTarget());
    if (!label) return;
    // The last step shows the end value itself, not a sum that rounding can
    // leave just short of it.
    const float value = t >= 1 ? endNum : endNum - delta * (1 - t);
    currentNum = value;
    char text[64];
    // Text beyond 63 characters is cut off, not written past the buffer.
    std::snprintf(text, sizeof text, format.c_str(), static_cast<double>(value));
    label->setString(text);
    engine::AudioEngine::getInstance()->playEffect("result_display.mp3");
}
