// Layer: the node that takes input. It covers the window, and while it is in
// the running scene it is registered with the touch dispatcher (when touch
// input is on) and with the keypad dispatcher (when key input is on);
// leaving the scene takes it off both. By default touches arrive as whole
// sets through a standard delegate at priority 0; a subclass that wants one
// touch at a time overrides addTouchDelegate (menus do). Every handler is a
// virtual hook with an empty default.
#pragma once

#include "input/KeypadDelegate.h"
#include "input/StandardTouchDelegate.h"
#include "input/TargetedTouchDelegate.h"
#include "scene/Node.h"

namespace engine {

class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    // The content size becomes the window size.
    bool init() override;
    Layer() = default;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _isTouchEnabled; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return _isKeypadEnabled; }

    void onEnter() override;
    void onExit() override;

    Layer* asLayer() override { return this; }
    const Layer* asLayer() const override { return this; }

protected:
    // Registers this layer with the touch dispatcher; the default is a
    // standard delegate at priority 0.
    virtual void addTouchDelegate();
    // Takes this layer off the touch dispatcher, whichever way it registered.
    void removeTouchDelegate();

private:
    bool _isTouchEnabled = false;
    bool _isKeypadEnabled = false;
};

}  // namespace engine
