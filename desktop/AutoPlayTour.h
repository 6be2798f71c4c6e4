// AutoPlayTour: the detours a curious player takes beside playing
// (`dwell --autoplay-tour`), so that one run goes through every screen. It is
// a plan of legs, each a row of presses on buttons found by their pictures,
// walked once per run: pause a game and go on, pause one and end it; answer a
// quiz and read its answer; after a result, rest and go round the customer
// service centre (collection, notices, souvenirs with a card and its fact,
// ranking), the settings (the language switched), the tutorial; then hire
// staff on the next upgrade screen. It also
// counts the routes the save has finished, so the player takes the routes in
// order, on a second start too. The player (AutoPlay) owns it and makes the
// gestures it asks for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

class AutoPlayTour {
public:
    AutoPlayTour();

    // Makes a press on the picture shown at `at`; false when the press is not
    // made yet (the keyboard's focus is still on its way there).
    using Press = std::function<bool(const char* picture, engine::Vec2 at)>;

    // Looks at `top`, the screen on top at `frame` (named `topName`); true
    // when the tour asked `press` for a press now.
    bool plan(long frame, engine::Node* top, const std::string& topName, const Press& press);
    // While a leg is walked the player makes no way on of its own.
    bool isWalking() const { return _leg >= 0; }
    // Routes every stage of which the save has cleared.
    static int routesFinished();

    struct Step {
        // A look waits to see its picture; a try presses only if the button
        // shows within its wait (a purchase the money may not cover).
        enum Kind { press, look, tryPress };
        Kind kind;
        const char* screen;   // the screen on top the press is made on
        const char* picture;  // what the press is made on, or what a look waits to see
        const char* next;     // the screen on top a press leads to; null: the same screen
        int wait;             // frames the screen is looked at before the press; a look's patience
    };
    struct Leg {
        const char* name;
        const char* trigger;  // the screen on top that starts the leg
        int after;            // a leg that must have been walked first, or -1
        std::vector<Step> steps;
        // The bundle's cost ("setting" key) the player's money must cover
        // before the leg starts, or null.
        const char* cost = nullptr;
    };

private:
    // Whether the player's money covers the bundle's cost of that name.
    static bool canAfford(const char* cost);
    void startLeg(int leg, long frame);
    void nextStep(long frame);
    // `why` the leg gives up, or null when it was walked to its end.
    void endLeg(const char* why);

    std::vector<Leg> _legs;
    std::vector<bool> _isWalked;
    int _leg = -1;          // the leg under way, or -1
    std::size_t _step = 0;  // its step
    std::string _lastTop;   // the screen on top at the last look
    long _topSince = 0;     // the frame it came on top
    long _stepSince = 0;    // the frame the step began
    long _pressedAt = -1;   // the frame of the step's last press, or -1
    int _presses = 0;       // presses made on the step
};
