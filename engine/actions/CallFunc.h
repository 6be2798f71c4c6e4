// CallFunc: calls a member function of a target object once, at once (an
// interval action of duration 0): without argument, with the node running
// the action, or with that node and a data object. It retains the target
// object and the data until it is destroyed.
#pragma once

#include "actions/IntervalAction.h"
#include "scene/NodeSelector.h"

namespace engine {

class CallFunc : public IntervalAction {
public:
    static CallFunc* create(Ref* target, VoidSelector method);
    static CallFunc* create(Ref* target, NodeSelector method);
    static CallFunc* create(Ref* target, NodeDataSelector method, Ref* data);
    bool init(Ref* target, VoidSelector voidMethod, NodeSelector nodeMethod, NodeDataSelector dataMethod,
              Ref* data);
    ~CallFunc() override;

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    Ref* _callee = nullptr;  // retained
    VoidSelector _voidMethod = nullptr;
    NodeSelector _nodeMethod = nullptr;
    NodeDataSelector _dataMethod = nullptr;
    Ref* _data = nullptr;  // retained
    bool _hasCalled = false;
};

}  // namespace engine
