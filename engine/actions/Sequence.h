// Sequence: runs interval actions one after the other; its duration is the
// sum of theirs. Retains them.
#pragma once

#include <initializer_list>
#include <vector>

#include "actions/IntervalAction.h"

namespace engine {

class Sequence : public IntervalAction {
public:
    // Null when an entry is null.
    static Sequence* create(std::initializer_list<IntervalAction*> actions);
    static Sequence* create(const std::vector<IntervalAction*>& actions);
    bool init(const std::vector<IntervalAction*>& actions);
    ~Sequence() override;

    IntervalAction* copy() const override;
    // The reverses in reverse order; null when one of them has none.
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<IntervalAction*> _actions;  // retained
    std::vector<float> _ends;               // end time of each, seconds
    std::size_t _current = 0;               // the first not yet finished
    bool _hasStartedCurrent = false;
};

}  // namespace engine
