/*
 * Translates controller events into calls on the keyboard, back and wheel handlers it was given.
 * handle() sorts the events: plugging and unplugging maintain the map of open controllers, while
 * buttons and stick movements go to pressButton() and moveStick(). The held flags are shared by
 * all controllers, so two sticks moved at once act as one.
 */
#include "shell/GamepadInput.h"

#include <cmath>

namespace engine {

GamepadInput::GamepadInput(DesktopInput::Handlers handlers, Vec2 centre)
    : _handlers(std::move(handlers)), _centre(centre)
{
}

GamepadInput::~GamepadInput()
{
    for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
}

bool GamepadInput::handle(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // The added event carries a device index, the removed event an instance id. Storing
            // under the instance id lets the removal find its controller.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
                _controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto found = _controllers.find(event.cdevice.which); found != _controllers.end()) {
                SDL_GameControllerClose(found->second);
                _controllers.erase(found);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            pressButton(event.cbutton.button);
            return true;
        // Claimed but without effect: a button acts once, when it goes down.
        case SDL_CONTROLLERBUTTONUP:
            return true;
        case SDL_CONTROLLERAXISMOTION:
            moveStick(event.caxis.axis, static_cast<float>(event.caxis.value) / 32767.0f);
            return true;
        default:
            return false;
    }
}

void GamepadInput::pressButton(int button)
{
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            _handlers.key(Key::up);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            _handlers.key(Key::down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            _handlers.key(Key::left);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            _handlers.key(Key::right);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            _handlers.key(Key::enter);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            _handlers.back();
            break;
        case SDL_CONTROLLER_BUTTON_START:
            _handlers.key(Key::p);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            _handlers.key(Key::tab);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            // Away from the player, as the wheel turned up: back towards a list's start.
            _handlers.wheel(1, _centre);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            _handlers.wheel(-1, _centre);
            break;
        default:
            break;
    }
}

// Turns a continuous position into single presses by using two thresholds. Shares of 0.6, 0.4,
// 0.55, 0.2 and 0.6 press twice: at the first 0.6, and at the last, because 0.2 released the stick
// in between.
void GamepadInput::moveStick(int axis, float share)
{
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY &&
        axis != SDL_CONTROLLER_AXIS_RIGHTX)
        return;
    // Each axis has its own flag, so a diagonal push can press both a horizontal and a vertical
    // arrow.
    bool& isHeld = _isStickHeld[axis == SDL_CONTROLLER_AXIS_LEFTX   ? 0
                                : axis == SDL_CONTROLLER_AXIS_LEFTY ? 1
                                                                    : 2];
    if (std::fabs(share) < releaseShare) isHeld = false;
    if (isHeld || std::fabs(share) < pressShare) return;
    isHeld = true;
    // SDL's y axis grows downwards.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        _handlers.key(share < 0 ? Key::left : Key::right);
    else if (axis == SDL_CONTROLLER_AXIS_RIGHTX)
        _handlers.key(share < 0 ? Key::shiftLeft : Key::shiftRight);
    else
        _handlers.key(share < 0 ? Key::up : Key::down);
}

}  // namespace engine
