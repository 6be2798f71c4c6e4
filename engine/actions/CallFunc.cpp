/*
 * Each create form fills one of three method pointers, and update calls the one that is set when
 * the time reaches 1. The callee and data are held, so both outlive a wait in a sequence.
 */
#include "actions/CallFunc.h"

#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(Ref* target, VoidSelector method)
{
    return createObject<CallFunc>(target, method, nullptr, nullptr, nullptr);
}

CallFunc* CallFunc::create(Ref* target, NodeSelector method)
{
    return createObject<CallFunc>(target, nullptr, method, nullptr, nullptr);
}

CallFunc* CallFunc::create(Ref* target, NodeDataSelector method, Ref* data)
{
    return createObject<CallFunc>(target, nullptr, nullptr, method, data);
}

bool CallFunc::init(Ref* target, VoidSelector voidMethod, NodeSelector nodeMethod,
                    NodeDataSelector dataMethod, Ref* data)
{
    if (!target || (!voidMethod && !nodeMethod && !dataMethod)) return false;
    _callee = retained(target);
    _voidMethod = voidMethod;
    _nodeMethod = nodeMethod;
    _dataMethod = dataMethod;
    _data = retained(data);
    return IntervalAction::init(0);
}

CallFunc::~CallFunc()
{
    releaseAndClear(_callee);
    releaseAndClear(_data);
}

IntervalAction* CallFunc::copy() const
{
    // Passes all three pointers on, so whichever form is set survives; the copy has its own call
    // flag.
    return createObject<CallFunc>(_callee, _voidMethod, _nodeMethod, _dataMethod, _data);
}

// A call has no inverse, so the reverse makes the same call.
IntervalAction* CallFunc::reverse() const
{
    return copy();
}

void CallFunc::start(Node* target)
{
    IntervalAction::start(target);
    // Lets the same action call again on its next run.
    _hasCalled = false;
}

void CallFunc::update(float t)
{
    // A sequence may show t = 1 more than once; the call happens once a run.
    if (t < 1 || _hasCalled) return;
    // Set before the call, so a call that leads back into update is not repeated.
    _hasCalled = true;
    Node* node = getTarget();
    // The call may stop this action and drop the manager's hold on it.
    retain();
    // Init refused an action with no method, so the last branch has one to call.
    if (_voidMethod)
        (_callee->*_voidMethod)();
    else if (_nodeMethod)
        (_callee->*_nodeMethod)(node);
    else
        (_callee->*_dataMethod)(node, _data);
    release();
}

}  // namespace engine
