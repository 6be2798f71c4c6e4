// AutoPlay: the program's own player (`dwell --autoplay`). It is not part of
// the game: it reads what the screens show (of the game screen, the
// GameSnapshot the screen makes; of the other screens, the buttons found by
// their pictures) and answers with the touches a person would make: taps and
// drags, one gesture at a time; or, with only a keyboard or only a game
// controller in its hands, with the keys and buttons such a player presses
// (the arrows take the focus to a button, Enter or A presses it; on the game
// screen the arrows, the digits or the shoulders change cars, Enter or A
// closes the doors, P or Start pauses, Tab or X takes the highlight to a
// passenger or litter, Enter or A acts on it, Shift with an arrow or the right
// stick moves it to the next queue). On the game screen it picks up litter, sends
// staff to misbehaving passengers, evens out the queues of the car on screen,
// looks at the other cars, and closes the doors once boarding is done or the
// train is due out. Elsewhere it presses the screen's way on (a dialog's first
// button, continue, next stage, retry, start), and on the route map first
// chooses the last route its emblems have opened (on a tour, the first it has
// not finished). Its skill (0 to 1) sets how quickly it reacts and how often
// it misses something; the shell owns it for the run.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "shell/AutoPlayer.h"

class AutoPlayTour;
struct GameSnapshot;

namespace engine {
class Node;
}

class AutoPlay : public engine::AutoPlayer {
public:
    // `tours`: the player also takes the detours of an AutoPlayTour;
    // `hands`: what it presses with.
    AutoPlay(double skill, std::uint32_t seed, bool tours = false, Hands hands = Hands::touch);
    ~AutoPlay() override;

    std::vector<engine::EventScript::Action> play(long frame) override;

    // The finger the player uses, apart from the mouse's and a script's.
    static constexpr int finger = 9;

private:
    struct Step {
        long frame = 0;
        engine::EventScript::Action action;
    };

    // What a player without the pointer presses, whether keys or a
    // controller's buttons and stick.
    enum class Control {
        up,
        down,
        left,
        right,
        press,
        back,
        pause,
        leftShoulder,
        rightShoulder,
        nextHighlight,
        pushLeft,
        pushRight
    };

    // Plans the next gesture; false when there is nothing worth doing.
    bool planGame(const GameSnapshot& seen, long frame);
    bool planMenus(long frame, engine::Node* top, const std::string& topName);
    void tap(engine::Vec2 at, long frame);
    void drag(engine::Vec2 from, engine::Vec2 to, long frame);
    void use(Control control, long frame);
    void pressKey(engine::Key key, long frame);
    // A press on what shows `picture` at `at` on `top`, the screen on top
    // (named `topName`): a tap, or without the pointer the control that
    // stands for it or the focus taken there and pressed. False while the
    // focus is still on its way, or when it cannot get there (said once).
    bool pressOn(engine::Node* top, const std::string& topName, const std::string& picture, engine::Vec2 at,
                 long frame);
    // From the car on screen towards `car`: its button tapped; else, to
    // follow a rush, the arrows (the stick), and to look round, the digit
    // keys (the shoulders).
    void goToCar(const GameSnapshot& seen, int car, bool isRush, long frame);
    // Without the pointer: a press of Tab (X) when the game's highlight is not
    // on `target` yet, and false; true once it is. False too, with no press,
    // for a target the highlight was found not to reach in this game.
    bool highlight(const GameSnapshot& seen, const engine::Node* target, long frame);
    // Whether to take this chance at all, by skill.
    bool notices();
    // Frames until the player looks at a menu again, by skill.
    long nextMenuLook(bool hasActed);
    // Seconds of play until the player looks at the game again, by skill.
    double secondsToNextLook(bool hasActed);

    bool pickLitter(const GameSnapshot& seen, long frame);
    bool callStaff(const GameSnapshot& seen, long frame);
    bool closeDoors(const GameSnapshot& seen, long frame);
    bool evenQueues(const GameSnapshot& seen, long frame);
    bool followRush(const GameSnapshot& seen, long frame);
    bool lookAtOtherCars(const GameSnapshot& seen, long frame);

    double _skill;
    std::mt19937 _random;
    std::vector<Step> _gesture;           // the gesture being made, in frame order
    long _nextThought = 0;                // no new gesture before this frame (menus)
    std::uint64_t _gameWatched = 0;       // the id of the game being played
    double _gameTime = 0;                 // its clock when last looked at, in seconds
    double _nextGameThought = 0;          // no new gesture in the game before this time
    double _carLookedAt = 0;              // the game time the player last changed cars
    std::unique_ptr<AutoPlayTour> _tour;  // null for a plain player
    Hands _hands;
    std::set<std::string> _unreachable;  // "screen: picture" the focus was found not to reach
    // The highlight under way: what it goes to, the Tabs pressed for it, and
    // what it did not reach in the game watched.
    const engine::Node* _highlightTarget = nullptr;
    int _tabsPressed = 0;
    bool _isHighlighting = false;
    std::set<const engine::Node*> _beyondHighlight;
};
