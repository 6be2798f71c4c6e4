// KeypadDelegate: receives the device's back and menu key presses, and on the
// desktop the keys and the mouse wheel a player uses beside the touches.
// Implementers register with KeypadDispatcher.
#pragma once

#include "base/Geometry.h"

namespace engine {

// Desktop keys the shell passes on, beside back and menu.
// The arrows move a screen's focus (left and right are also the game's car
// keys); Tab steps through what a screen offers beyond its buttons, and
// Shift with left or right pushes what is chosen that way; a gamepad's d-pad,
// buttons and right stick arrive as the same keys.
enum class Key {
    space,
    enter,
    left,
    right,
    up,
    down,
    digit1,
    digit2,
    digit3,
    digit4,
    p,
    tab,
    shiftLeft,
    shiftRight
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;

    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // Return true when the key was used; it then goes to nobody else.
    virtual bool keyPressed(Key key) { return false; }
    // Notches of the wheel (positive away from the player) with the pointer
    // at `location` (window pixels, y up). True when used, as for keys.
    virtual bool wheelScrolled(float notches, const Vec2& location) { return false; }
};

}  // namespace engine
