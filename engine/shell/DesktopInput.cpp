/*
 * Sorts SDL events by type and passes them on as contacts to the touch feed, as calls to the
 * handlers, or as text and scrolling to the host. Positions sent to the game are first turned to
 * its y-up coordinates. The mouse and key paths share the pressed state of the left button: Ctrl
 * controls a second, mirrored finger only while that button is down. Text input is switched
 * separately, by comparing the host's present wish with the last one, so that check has to be
 * repeated as the wish changes.
 */
#include "shell/DesktopInput.h"

#include "host/DesktopHost.h"
#include "render/WindowRenderDevice.h"
#include "shell/TouchFeed.h"

namespace engine {

// The touch feed and the window are kept by reference and must outlive this object. Every handler
// must be set: they are called without a test, and an empty std::function throws.
DesktopInput::DesktopInput(TouchFeed& touches, WindowRenderDevice& window, DesktopHost* host, Handlers handlers)
    : _touches(touches), _window(window), _host(host), _handlers(std::move(handlers))
{
    // Real contacts arrive as finger events; SDL's mouse copies of them would touch twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

Vec2 DesktopInput::toGame(int windowX, int windowY) const
{
    // With a logical size set, SDL already reports mouse positions in the game's picture.
    return {float(windowX), _window.getPixelSize().height - float(windowY)};
}

// Reflects both axes through the centre: in a 1280x720 picture (400, 300) becomes (880, 420).
// Moving the mouse away from the centre therefore spreads the two fingers by twice that distance,
// which makes the pinch.
Vec2 DesktopInput::mirrored(Vec2 location) const
{
    const Size size = _window.getPixelSize();
    return {size.width - location.x, size.height - location.y};
}

bool DesktopInput::handle(const SDL_Event& event)
{
    // True means that the event was of an input type, even if nothing came of it, as with an
    // unused key or text that no dialog wants.
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            return true;
        case SDL_TEXTINPUT:
            if (_host && _host->wantsTextInput()) _host->addText(event.text.text);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            return true;
        case SDL_MOUSEWHEEL: {
            // The wheel scrolls an open page; wheel up goes back towards its start.
            if (_host && _host->isShowingWebView()) {
                // One notch up is +1 and scrolls by -40, back towards the start.
                _host->scrollWebView(-event.wheel.preciseY * wheelStep);
                return true;
            }
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // SDL marks the event as flipped when the system reverses scrolling; negating the
            // amount undoes that, so the game gets the same sign for the same turn of the wheel.
            const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                   : event.wheel.preciseY;
            // A purely sideways scroll has no vertical part and is not reported.
            if (notches != 0) _handlers.wheel(notches, toGame(x, y));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            return true;
        default:
            return false;
    }
}

void DesktopInput::updateTextInput()
{
    const bool wants = _host && _host->wantsTextInput();
    // SDL is called only when the wish changes, so this can run often at little cost. Without a
    // host the wish is false.
    if (wants == _isTextInputOn) return;
    _isTextInputOn = wants;
    if (wants)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// The order of the checks matters. Ctrl comes first because its release counts too; releases of
// other keys are then dropped. Backspace for a dialog is handled before repeats are filtered out,
// so holding it keeps deleting, while a held key of another kind acts once.
void DesktopInput::handleKey(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_LCTRL || code == SDLK_RCTRL) {
        // Holding Ctrl during a press adds or lifts the mirrored second finger.
        if (!_isMouseDown) return;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const Vec2 location = toGame(x, y);
        // The isDown test keeps a repeating Ctrl, or the second Ctrl key, from starting the finger
        // again. On release the modifier state is checked, so the finger stays down until both
        // Ctrl keys are up.
        if (key.type == SDL_KEYDOWN && !_touches.isDown(mirroredFinger))
            _touches.begin({{mirroredFinger, mirrored(location)}});
        else if (key.type == SDL_KEYUP && !(SDL_GetModState() & KMOD_CTRL))
            _touches.end({{mirroredFinger, mirrored(location)}});
        return;
    }
    if (key.type != SDL_KEYDOWN) return;
    const bool isEditingText = _host && _host->wantsTextInput();
    if (code == SDLK_BACKSPACE && isEditingText) {
        _host->removeLastCharacter();
        return;
    }
    if (key.repeat) return;
    switch (code) {
        case SDLK_ESCAPE:
        // Reached only when no dialog is taking text; otherwise Backspace has already been used up
        // above.
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            _handlers.back();
            break;
        case SDLK_F1:
        case SDLK_MENU:
            _handlers.menu();
            break;
        case SDLK_SPACE:
            _handlers.key(Key::space);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            _handlers.key(Key::enter);
            break;
        case SDLK_LEFT:
            _handlers.key(key.keysym.mod & KMOD_SHIFT ? Key::shiftLeft : Key::left);
            break;
        case SDLK_RIGHT:
            _handlers.key(key.keysym.mod & KMOD_SHIFT ? Key::shiftRight : Key::right);
            break;
        case SDLK_TAB:
            _handlers.key(Key::tab);
            break;
        case SDLK_UP:
            _handlers.key(Key::up);
            break;
        case SDLK_DOWN:
            _handlers.key(Key::down);
            break;
        case SDLK_1:
        case SDLK_KP_1:
            _handlers.key(Key::digit1);
            break;
        case SDLK_2:
        case SDLK_KP_2:
            _handlers.key(Key::digit2);
            break;
        case SDLK_3:
        case SDLK_KP_3:
            _handlers.key(Key::digit3);
            break;
        case SDLK_4:
        case SDLK_KP_4:
            _handlers.key(Key::digit4);
            break;
        case SDLK_p:
            _handlers.key(Key::p);
            break;
        case SDLK_F11:
            _window.toggleFullscreen();
            break;
        default:
            break;
    }
}

void DesktopInput::handleMouse(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        // Hover is reported only while the left button is up; during a press the same motion moves
        // the touch instead.
        if (!_isMouseDown) {
            _handlers.hover(toGame(event.motion.x, event.motion.y));
            return;
        }
        const Vec2 location = toGame(event.motion.x, event.motion.y);
        // Both fingers go into one call, so a pinch moves as a single step and not as two.
        std::vector<TouchFeed::Contact> moved{{mouseFinger, location}};
        if (_touches.isDown(mirroredFinger)) moved.push_back({mirroredFinger, mirrored(location)});
        _touches.move(moved);
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 location = toGame(button.x, button.y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        _isMouseDown = true;
        // If Ctrl is already held, the two fingers begin together in one call.
        std::vector<TouchFeed::Contact> began{{mouseFinger, location}};
        if (SDL_GetModState() & KMOD_CTRL) began.push_back({mirroredFinger, mirrored(location)});
        _touches.begin(began);
    } else if (_isMouseDown) {
        // A release without a press seen here is ignored. The mirrored finger has to end along
        // with the mouse's, because once this flag is false a later release of Ctrl no longer
        // lifts it.
        _isMouseDown = false;
        std::vector<TouchFeed::Contact> ended{{mouseFinger, location}};
        if (_touches.isDown(mirroredFinger)) ended.push_back({mirroredFinger, mirrored(location)});
        _touches.end(ended);
    }
}

void DesktopInput::handleFinger(const SDL_TouchFingerEvent& finger)
{
    // Finger positions come as fractions of the game's picture, top left origin.
    const Size size = _window.getPixelSize();
    // The offset keeps real contacts clear of the mouse's fingers 1 and 2: finger id 0 becomes
    // 100. In a 1280x720 picture the fractions (0.25, 0.1) become (320, 648), with y turned to
    // point up.
    const TouchFeed::Contact contact{firstTouchFinger + long(finger.fingerId),
                                     {finger.x * size.width, (1 - finger.y) * size.height}};
    if (finger.type == SDL_FINGERDOWN)
        _touches.begin({contact});
    else if (finger.type == SDL_FINGERMOTION)
        _touches.move({contact});
    else
        _touches.end({contact});
}

}  // namespace engine
