// GamepadInput: a game controller (SDL's game controller API) as the keys a
// keyboard player uses: the d-pad and the left stick are the arrows, A is
// Enter (press the focused button; the game: close the doors), B the back key,
// Start the pause key (P), X the Tab key (the game: highlight what needs the
// player), the right stick pushed sideways Shift with left or right (the
// game: move the highlighted passenger to the next queue), the shoulder
// buttons a wheel notch each (scroll a list; the game: change cars). It opens controllers as they are plugged
// in and closes them as they go; owns what it opened. The same mapping takes events a script injects (`pad`
// in an events file), so a headless run presses what a controller presses.
#pragma once

#include <SDL.h>

#include <map>

#include "shell/DesktopInput.h"

namespace engine {

class GamepadInput {
public:
    // `centre`: where the shoulder buttons' wheel notches are aimed (window pixels, y up).
    GamepadInput(DesktopInput::Handlers handlers, Vec2 centre);
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // The window's centre moved with its size.
    void setCentre(Vec2 centre) { _centre = centre; }
    // Handles the event when it is a controller's; false for any other event.
    bool handle(const SDL_Event& event);

    // A stick past this share of its travel counts as a press; it must come
    // back within releaseShare before it presses again.
    static constexpr float pressShare = 0.5f;
    static constexpr float releaseShare = 0.25f;

private:
    void pressButton(int button);
    void moveStick(int axis, float share);

    DesktopInput::Handlers _handlers;
    Vec2 _centre;
    std::map<SDL_JoystickID, SDL_GameController*> _controllers;  // owned
    bool _isStickHeld[3] = {false, false, false};                // left stick x, y; right stick x
};

}  // namespace engine
