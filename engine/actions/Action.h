// Action: something a node does over time (move, fade, a call-back...). The
// action manager retains a running action; the action borrows its target
// node, which the manager keeps alive while the action runs.
#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int invalidTag = -1;

    // A new action that does the same from the start; autoreleased.
    virtual Action* copy() const = 0;
    // The action that undoes this one, autoreleased; null when there is none.
    virtual Action* reverse() const { return nullptr; }

    // Begins on `target`; the manager calls it when the node runs the action.
    virtual void start(Node* target) { _target = target; }
    // Ends early or after the last step; the action forgets its target.
    virtual void stop() { _target = nullptr; }
    // Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    // Shows the state at normalised time t (0 start, 1 end).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return _target; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

private:
    Node* _target = nullptr;  // borrowed
    int _tag = invalidTag;
};

}  // namespace engine
