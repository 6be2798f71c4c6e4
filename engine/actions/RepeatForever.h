// RepeatForever: runs an interval action (retained) again and again until
// stopped; time left over at the end of a run goes into the next one.
#pragma once

#include "actions/Action.h"

namespace engine {

class IntervalAction;

class RepeatForever : public Action {
public:
    static RepeatForever* create(IntervalAction* action);
    bool init(IntervalAction* action);
    ~RepeatForever() override;

    IntervalAction* getInnerAction() const { return _inner; }

    Action* copy() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return false; }

private:
    IntervalAction* _inner = nullptr;  // retained
};

}  // namespace engine
