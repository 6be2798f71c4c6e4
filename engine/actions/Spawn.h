// Spawn: runs interval actions together; its duration is the longest of
// theirs. Retains them.
#pragma once

#include <initializer_list>
#include <vector>

#include "actions/IntervalAction.h"

namespace engine {

class Spawn : public IntervalAction {
public:
    // Null when an entry is null.
    static Spawn* create(std::initializer_list<IntervalAction*> actions);
    static Spawn* create(const std::vector<IntervalAction*>& actions);
    bool init(const std::vector<IntervalAction*>& actions);
    ~Spawn() override;

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<IntervalAction*> _actions;  // retained
    std::vector<bool> _isFinished;
};

}  // namespace engine
