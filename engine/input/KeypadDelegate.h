// KeypadDelegate: receives the device's back and menu key presses.
// Implementers register with KeypadDispatcher.
#pragma once

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;

    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
