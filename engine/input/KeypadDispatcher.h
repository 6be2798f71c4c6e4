// KeypadDispatcher: delivers each back and menu key press to every registered
// delegate in order of registration. Layers register while they are in the
// running scene, so one press reaches the screen and every overlay on it.
// Presses during a scene transition reach nobody, as touches that begin then.
// Desktop keys and the wheel go the other way: the newest delegate (the
// topmost overlay) first, and only until one uses them.
//
// Delegates are borrowed; one that is also a Ref is retained while a press is
// being delivered, so a delegate may remove itself or others meanwhile. A
// delegate added during a delivery gets presses from the next one on.
#pragma once

#include <memory>
#include <vector>

#include "input/KeypadDelegate.h"

namespace engine {

class Ref;

class KeypadDispatcher {
public:
    static KeypadDispatcher* getInstance();
    static void destroyInstance();

    KeypadDispatcher() = default;
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // Adding a delegate that is already registered changes nothing.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;

    // Fed by the shell.
    void backClicked();
    void menuClicked();
    // True when a delegate used it.
    bool keyPressed(Key key);
    bool wheelScrolled(float notches, const Vec2& location);

private:
    struct Handler {
        KeypadDelegate* delegate = nullptr;
        Ref* object = nullptr;  // the delegate as a Ref, when it is one
        bool isRemoved = false;
    };

    void dispatch(void (KeypadDelegate::*key)());
    // Newest first, until `deliver` returns true.
    template <typename Deliver>
    bool offer(Deliver deliver);

    std::vector<std::shared_ptr<Handler>> _handlers;
};

}  // namespace engine
