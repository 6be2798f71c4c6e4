// A game controller through SDL's own game controller API: a virtual
// controller is plugged in, its buttons and stick move, and the events SDL
// makes of them reach the game as the keys a keyboard player presses; once
// unplugged it is closed (the sanitizer build sees one left open).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "shell/GamepadInput.h"

using namespace engine;

namespace {

// Button n of the virtual device is SDL's game controller button n, axis n its axis n.
std::string mappingFor(int deviceIndex)
{
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    return std::string(guid) +
           ",Test pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
           "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
           "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
}

}  // namespace

TEST(GamepadInputTest, AControllerPressesTheKeysOfAKeyboardPlayerUntilItIsUnplugged)
{
    // No window has the focus in a test; the controller's events still count.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    std::vector<std::string> pressed;
    const DesktopInput::Handlers handlers{
        [&] { pressed.push_back("back"); }, [&] { pressed.push_back("menu"); },
        [&](Key key) { pressed.push_back("key " + std::to_string(int(key))); },
        [&](float notches, Vec2 at) {
            pressed.push_back("wheel " + std::to_string(int(notches)) + " at " + std::to_string(int(at.x)));
        },
        [&](Vec2) { pressed.push_back("hover"); }};
    GamepadInput pad(handlers, {640, 360});
    const auto pump = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) pad.handle(event);
    };

    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_GE(SDL_GameControllerAddMapping(mappingFor(device).c_str()), 0) << SDL_GetError();
    // The device's own handle moves its buttons; the input opens a controller of its own as it is plugged in.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pump();

    const auto key = [](Key k) { return "key " + std::to_string(int(k)); };
    const struct {
        int button;  // or -1 for a stick
        int axis;
        Sint16 value;
        std::string expected;  // empty: nothing
    } moves[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, key(Key::down)},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, key(Key::up)},
        {SDL_CONTROLLER_BUTTON_A, 0, 0, key(Key::enter)},
        {SDL_CONTROLLER_BUTTON_B, 0, 0, "back"},
        {SDL_CONTROLLER_BUTTON_START, 0, 0, key(Key::p)},
        {SDL_CONTROLLER_BUTTON_X, 0, 0, key(Key::tab)},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0, "wheel 1 at 640"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0, "wheel -1 at 640"},
        {-1, SDL_CONTROLLER_AXIS_LEFTX, 32767, key(Key::right)},
        {-1, SDL_CONTROLLER_AXIS_LEFTX, 30000, ""},  // still held over: no second press
        {-1, SDL_CONTROLLER_AXIS_LEFTX, 0, ""},
        {-1, SDL_CONTROLLER_AXIS_LEFTX, -32768, key(Key::left)},
        {-1, SDL_CONTROLLER_AXIS_LEFTX, 0, ""},
        {-1, SDL_CONTROLLER_AXIS_LEFTY, -32768, key(Key::up)},  // SDL's y grows downwards
        {-1, SDL_CONTROLLER_AXIS_LEFTY, 0, ""},
        {-1, SDL_CONTROLLER_AXIS_RIGHTX, -32768, key(Key::shiftLeft)},
        {-1, SDL_CONTROLLER_AXIS_RIGHTX, -20000, ""},
        {-1, SDL_CONTROLLER_AXIS_RIGHTX, 0, ""},
        {-1, SDL_CONTROLLER_AXIS_RIGHTX, 32767, key(Key::shiftRight)},
        {-1, SDL_CONTROLLER_AXIS_RIGHTX, 0, ""},
        {-1, SDL_CONTROLLER_AXIS_RIGHTY, 32767, ""},  // the right stick's up and down mean nothing
        {-1, SDL_CONTROLLER_AXIS_RIGHTY, 0, ""},
    };
    for (const auto& move : moves) {
        pressed.clear();
        if (move.button >= 0) {
            SDL_JoystickSetVirtualButton(joystick, move.button, SDL_PRESSED);
            pump();
            SDL_JoystickSetVirtualButton(joystick, move.button, SDL_RELEASED);
        } else {
            SDL_JoystickSetVirtualAxis(joystick, move.axis, move.value);
        }
        pump();
        EXPECT_EQ(pressed, move.expected.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{move.expected})
            << "button " << move.button << ", axis " << move.axis << " at " << move.value;
    }

    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    pump();
    pressed.clear();
    SDL_Event late{};
    late.type = SDL_CONTROLLERBUTTONDOWN;
    late.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    late.cbutton.state = SDL_PRESSED;
    // An event of no controller still reads as its button: the scripted `pad` lines rely on it.
    EXPECT_TRUE(pad.handle(late));
    EXPECT_EQ(pressed, std::vector<std::string>{key(Key::enter)});
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
