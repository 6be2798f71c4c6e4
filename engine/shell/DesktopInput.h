// DesktopInput: turns the window's SDL input into the game's: the left mouse
// button as one touch (a second one mirrored about the window's centre while
// Ctrl is held, for pinches), real touch contacts, Esc and Backspace as the
// back key, F1 as the menu key, F11 as fullscreen, Space, Enter, the arrow
// keys (with Shift, left and right as shiftLeft and shiftRight), Tab, 1 to 4
// and P as desktop keys, typed text for an open host dialog, the
// mouse wheel (an open host page's, else the game's) and the pointer's
// position while no button is down (hover). Borrows the touch feed, the
// window device and the host.
#pragma once

#include <SDL.h>

#include <functional>

#include "base/Geometry.h"
#include "input/KeypadDelegate.h"

namespace engine {

class DesktopHost;
class TouchFeed;
class WindowRenderDevice;

class DesktopInput {
public:
    struct Handlers {
        std::function<void()> back;
        std::function<void()> menu;
        std::function<void(Key)> key;
        std::function<void(float notches, Vec2 location)> wheel;
        std::function<void(Vec2 location)> hover;
    };

    DesktopInput(TouchFeed& touches, WindowRenderDevice& window, DesktopHost* host, Handlers handlers);

    // Handles the event when it is input; false for any other event.
    bool handle(const SDL_Event& event);
    // Keeps the keyboard's text input on exactly while the host wants text.
    void updateTextInput();

    static constexpr long mouseFinger = 1;
    static constexpr long mirroredFinger = 2;
    // Real contacts get finger numbers from here on.
    static constexpr long firstTouchFinger = 100;
    // Window pixels one wheel notch scrolls.
    static constexpr float wheelStep = 40;

private:
    // Window pixels, y up, in the game's picture (the window may be scaled).
    Vec2 toGame(int windowX, int windowY) const;
    Vec2 mirrored(Vec2 location) const;
    void handleKey(const SDL_KeyboardEvent& key);
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_TouchFingerEvent& finger);

    TouchFeed& _touches;
    WindowRenderDevice& _window;
    DesktopHost* _host;  // borrowed; may be null
    Handlers _handlers;
    bool _isMouseDown = false;
    bool _isTextInputOn = false;
};

}  // namespace engine
