// NumberRoll: an interval action that counts a text label up to a number,
// writing each step's value through a printf-style format with one
// floating-point conversion ("+%.0fs", "x%.0f") and playing the counting tick
// "result_display.mp3" on every step. The target must be an engine::Label;
// the action keeps its own copy of the format.
#pragma once

#include <string>

#include "actions/IntervalAction.h"

class NumberRoll : public engine::IntervalAction {
public:
    static NumberRoll* create(float duration, float end, const char* format);
    static NumberRoll* actionWithDuration(float duration, float end, const char* format);
    bool initWithDuration(float duration, float end, const char* format);
    bool init(float duration, float end, const char* format) { return initWithDuration(duration, end, format); }
    // The value the roll starts from (0 unless set); call before it runs.
    void setStartNum(float start) { currentNum = start; }

    // A copy starts from 0 again.
    engine::IntervalAction* copy() const override;
    void start(engine::Node* target) override;
    void update(float t) override;

    float getCurrentNum() const { return currentNum; }

private:
    float endNum = 0;
    float currentNum = 0;
    float delta = 0;
    std::string format;
};
