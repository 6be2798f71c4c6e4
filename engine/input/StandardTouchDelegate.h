// StandardTouchDelegate: receives whole touch sets (multi-touch). Every set
// that begins, moves, ends or is cancelled arrives at once, in the order the
// shell reported the contacts. Implementers register with TouchDispatcher.
#pragma once

#include <vector>

#include "base/Geometry.h"

namespace engine {

class Touch;

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;

    virtual void touchesBegan(const std::vector<Touch*>& touches) {}
    virtual void touchesMoved(const std::vector<Touch*>& touches) {}
    virtual void touchesEnded(const std::vector<Touch*>& touches) {}
    virtual void touchesCancelled(const std::vector<Touch*>& touches) {}
    // The desktop pointer moved with no button down (window pixels, y up).
    virtual void pointerMoved(const Vec2& location) {}
};

}  // namespace engine
