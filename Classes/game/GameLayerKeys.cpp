// The keyboard and the wheel of a desktop player: each key stands for a
// button of the screen and does what a tap on that button does, under the
// same conditions (Tab and what follows it: GameLayerHighlight.cpp); the
// wheel scrolls the platform a car a notch, like a swipe.
// Nothing answers while the game is paused (its overlays and notices take the
// keys then) or once it has ended.
#include <algorithm>

#include "game/Game.h"
#include "game/GameLayer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// The car a digit key names, or -1 for another key.
int carOfDigit(Key key)
{
    switch (key) {
        case Key::digit1:
            return 0;
        case Key::digit2:
            return 1;
        case Key::digit3:
            return 2;
        case Key::digit4:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

bool GameLayer::keyPressed(Key key)
{
    if (paused || ended) return false;
    switch (key) {
        case Key::space:
        case Key::enter:
            // On what the highlight shows, as a tap; else the close-door button.
            if (!actOnHighlighted()) pressCloseDoorButton();
            return true;
        case Key::tab:
            moveHighlight();
            return true;
        case Key::shiftLeft:
        case Key::shiftRight:
            pushHighlighted(key == Key::shiftLeft);
            return true;
        case Key::p:
            clickedButtonAction(pauseButton);
            return true;
        case Key::left:
            tapCarButton(currentCar - 1);
            return true;
        case Key::right:
            tapCarButton(currentCar + 1);
            return true;
        default:
            break;
    }
    const int car = carOfDigit(key);
    if (car < 0) return false;
    tapCarButton(car);
    return true;
}

void GameLayer::keyBackClicked()
{
    // The back key is the pause button; under the pause overlay it is the
    // overlay's continue, which the overlay answers itself.
    if (paused || ended) return;
    clickedButtonAction(pauseButton);
}

bool GameLayer::wheelScrolled(float notches, const Vec2&)
{
    if (paused || ended) return false;
    // A wheel turned away from the player goes back towards the first car, as
    // a list scrolls back towards its start; fractions of a notch add up.
    wheelTravel += notches;
    const int steps = static_cast<int>(wheelTravel);
    if (steps == 0) return true;
    wheelTravel -= static_cast<float>(steps);
    const int lastCar = std::min(game->getCarCount(), carButtonCount) - 1;
    const int target = std::max(0, std::min(lastCar, currentCar - steps));
    if (target != currentCar) clickedButtonAction(target);
    return true;
}

void GameLayer::tapCarButton(int car)
{
    // A tap reaches the train map only while no button is held, and the car a
    // tap chose stays held until its scroll has ended.
    if (car < 0 || car >= carButtonCount || heldTouchId != 0 || heldButton != -1) return;
    heldButton = car;
    clickedButtonAction(car);
}

void GameLayer::pressCloseDoorButton()
{
    Sprite* button = buttonAt(closeDoorButton);
    // Live only while it flashes; a finger on it presses it when it lifts.
    if (!button || !isLit(button) || heldButton == closeDoorButton) return;
    const int held = heldButton;
    const int holder = heldTouchId;
    springBack(button);
    clickedButtonAction(closeDoorButton);
    // A key is not a finger: what a finger holds stays held.
    heldButton = held;
    heldTouchId = holder;
}
