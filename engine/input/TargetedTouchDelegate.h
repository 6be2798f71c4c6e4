// TargetedTouchDelegate: receives one touch at a time. A touch whose
// touchBegan returns true is claimed: its moves, end or cancel then come to
// this delegate only. Implementers register with TouchDispatcher.
#pragma once

namespace engine {

class Touch;

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;

    // Return true to claim the touch.
    virtual bool touchBegan(Touch* touch) { return false; }
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}
};

}  // namespace engine
