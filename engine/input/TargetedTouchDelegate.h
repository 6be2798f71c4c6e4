// TargetedTouchDelegate: receives one touch at a time. A touch whose
// touchBegan returns true is claimed: its moves, end or cancel then come to
// this delegate only. Implementers register with TouchDispatcher. On the
// desktop the pointer also hovers with no button down; a delegate may show
// what a press there would hit.
#pragma once

#include "base/Geometry.h"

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
    // The pointer rests at `location` (window pixels, y up). `isCovered`
    // says a delegate asked earlier already shows the hover there, so this
    // one should show none. Return true when this one shows it.
    virtual bool pointerHovered(const Vec2& location, bool isCovered) { return false; }
};

}  // namespace engine
