// Touch: one finger (or the mouse) from the moment it goes down until it is
// lifted. The shell creates one per contact and keeps it for the contact's
// lifetime; the dispatcher and the handlers that claimed it retain it while
// they need it. Its id is the object's getId(), never 0. Locations are in
// window pixels, origin bottom left, y up.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(Vec2 location);
    bool init(Vec2 location);

    // The contact moved: the current location becomes the previous one.
    void moveTo(Vec2 location);

    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    // Current location minus the previous one.
    Vec2 getDelta() const { return _location - _previousLocation; }

private:
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

}  // namespace engine
