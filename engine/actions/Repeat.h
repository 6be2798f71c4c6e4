// Repeat: runs an interval action (retained) a number of times in a row.
#pragma once

#include "actions/IntervalAction.h"

namespace engine {

class Repeat : public IntervalAction {
public:
    static Repeat* create(IntervalAction* action, unsigned times);
    bool init(IntervalAction* action, unsigned times);
    ~Repeat() override;

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    IntervalAction* _inner = nullptr;  // retained
    unsigned _times = 1;
    unsigned _finishedRuns = 0;
};

}  // namespace engine
