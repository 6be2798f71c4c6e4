#include "AutoPlay.h"

#include "AutoPlayTour.h"
#include "FocusWalk.h"
#include "ScreenPictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/Array.h"
#include "base/Log.h"
#include "data/DataManager.h"
#include "data/StationData.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "game/GameSnapshot.h"
#include "host/HostOverlay.h"
#include "menu/MenuFocus.h"
#include "menu/MenuItemSprite.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scenes/NoticeScene.h"

using engine::EventScript;
using engine::Key;
using engine::Node;
using engine::Vec2;

namespace {

// The ways on, most wanted first, by the picture a button shows (its own or
// one on it): the player goes on rather than back, and never rests while a
// stage is left to play; a screen with no way on is left by its back button.
// Pictures loaded from files are matched by file name.
const char* const wayOnButtons[] = {
    "button_continue_zh.png",
    "button_nextstation_zh.png",
    "button_totalscore_zh.png",
    "button_quiz_continue_zh.png",
    "button_understand_round_zh.png",
    "button_retry_zh.png",
    "button_nextround_zh.png",
    "button_comestart_zh.png",
    "button_start_zh.png",
    "button_confirm_zh.png",
    "main_start.png",
    "play_button.png",
    "button_back_zh.png",
};

}  // namespace

AutoPlay::AutoPlay(double skill, std::uint32_t seed, bool tours, Hands hands)
    : _skill(std::clamp(skill, 0.0, 1.0)),
      _random(seed),
      _tour(tours ? std::make_unique<AutoPlayTour>() : nullptr),
      _hands(hands)
{
}

AutoPlay::~AutoPlay() = default;

std::vector<EventScript::Action> AutoPlay::play(long frame)
{
    if (_gesture.empty() && frame >= _nextThought) {
        const GameLayer* screen = GameLayer::sharedGame();
        const GameSnapshot seen = screen ? screen->snapshot() : GameSnapshot{};
        const bool isPlaying = seen.isPlaying && !engine::Director::getInstance()->isInTransition();
        // One walk of the tree per look: the tour and the way on share it; a
        // game played without detours needs none.
        std::string topName;
        Node* top = _tour || !isPlaying ? ScreenPictures::topScreen(&topName) : nullptr;
        const auto press = [&](const char* picture, Vec2 at) {
            return pressOn(top, topName, picture, at, frame);
        };
        if (_tour && _tour->plan(frame, top, topName, press)) {
            _nextThought = frame + nextMenuLook(true);
        } else if (isPlaying) {
            // The game's own clock: how quickly a player reacts is a matter of
            // seconds of play, whatever the frame rate.
            const double now = seen.runningTime;
            if (seen.gameId != _gameWatched || now < _gameTime) {
                _gameWatched = seen.gameId;
                _nextGameThought = _carLookedAt = 0;
                _beyondHighlight.clear();
                _highlightTarget = nullptr;
            }
            _gameTime = now;
            if (now >= _nextGameThought) {
                _isHighlighting = false;
                const bool hasActed = planGame(seen, frame);
                // While the highlight steps towards what the player wants, it
                // keeps its eyes on it: the next look is the next frame.
                _nextGameThought = _isHighlighting ? now : now + secondsToNextLook(hasActed);
            }
        } else {
            _nextThought = frame + nextMenuLook(planMenus(frame, top, topName));
        }
    }
    std::vector<EventScript::Action> due;
    while (!_gesture.empty() && _gesture.front().frame <= frame) {
        due.push_back(_gesture.front().action);
        _gesture.erase(_gesture.begin());
    }
    return due;
}

long AutoPlay::nextMenuLook(bool hasActed)
{
    // A quick player looks again a few frames later, a slow one after most
    // of a second, and a little later after each gesture.
    const double pause = 3 + (1 - _skill) * 30 + (hasActed ? 2 : 0);
    return long(pause + std::uniform_real_distribution<double>(0, pause / 2)(_random));
}

double AutoPlay::secondsToNextLook(bool hasActed)
{
    // Reaction: a fifth of a second at best, over a second at skill 0.5 and
    // over two at 0.2, a little more after a gesture.
    const double clumsiness = 1 - _skill;
    const double reaction = 0.15 + 3.0 * clumsiness * std::sqrt(clumsiness) + (hasActed ? 0.1 : 0);
    double seconds = reaction * std::uniform_real_distribution<double>(1, 1.5)(_random);
    // A weaker player looks away from the platform now and then, for a while:
    // about a fifth of the time at skill 0.5, a third at 0.2.
    if (std::uniform_real_distribution<double>(0, 1)(_random) < 0.35 * clumsiness * clumsiness)
        seconds += clumsiness * std::uniform_real_distribution<double>(4, 14)(_random);
    return seconds;
}

bool AutoPlay::notices()
{
    // Even the best player misses nothing; at 0 it misses three chances in five.
    return std::uniform_real_distribution<double>(0, 1)(_random) >= (1 - _skill) * 0.6;
}

void AutoPlay::tap(Vec2 at, long frame)
{
    using Kind = EventScript::Action::Kind;
    EventScript::Action down;
    down.kind = Kind::TouchBegan;
    down.finger = finger;
    down.location = at;
    EventScript::Action up = down;
    up.kind = Kind::TouchEnded;
    _gesture.push_back({frame, down});
    _gesture.push_back({frame + 1, up});
}

void AutoPlay::pressKey(Key key, long frame)
{
    EventScript::Action press;
    press.kind = EventScript::Action::Kind::DesktopKey;
    press.key = key;
    _gesture.push_back({frame, press});
}

void AutoPlay::use(Control control, long frame)
{
    using Kind = EventScript::Action::Kind;
    if (_hands == Hands::keys) {
        switch (control) {
            case Control::back: {
                EventScript::Action back;
                back.kind = Kind::BackKey;
                _gesture.push_back({frame, back});
                break;
            }
            case Control::leftShoulder:
            case Control::rightShoulder:
                break;
            default: {
                // By Control; back and the shoulders, handled above, never read theirs.
                const Key keys[] = {Key::up,    Key::down,  Key::left,      Key::right,
                                    Key::enter, Key::enter, Key::p,         Key::p,
                                    Key::p,     Key::tab,   Key::shiftLeft, Key::shiftRight};
                pressKey(keys[int(control)], frame);
                break;
            }
        }
        return;
    }
    EventScript::Action pad;
    pad.kind = Kind::Gamepad;
    if (control == Control::left || control == Control::right || control == Control::pushLeft ||
        control == Control::pushRight) {
        // Left and right with the stick, pushed over and let go (a passenger
        // with the right one); up and down with the d-pad.
        const bool isPush = control == Control::pushLeft || control == Control::pushRight;
        pad.padAxis = isPush ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX;
        pad.padShare = control == Control::left || control == Control::pushLeft ? -1 : 1;
        _gesture.push_back({frame, pad});
        pad.padShare = 0;
        _gesture.push_back({frame + 1, pad});
        return;
    }
    const int buttons[] = {SDL_CONTROLLER_BUTTON_DPAD_UP,
                           SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                           SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                           SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                           SDL_CONTROLLER_BUTTON_A,
                           SDL_CONTROLLER_BUTTON_B,
                           SDL_CONTROLLER_BUTTON_START,
                           SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                           SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                           SDL_CONTROLLER_BUTTON_X};
    pad.padButton = buttons[int(control)];
    _gesture.push_back({frame, pad});
}

bool AutoPlay::highlight(const GameSnapshot& seen, const Node* target, long frame)
{
    if (seen.highlighted == target) {
        _highlightTarget = nullptr;
        return true;
    }
    if (_beyondHighlight.count(target)) return false;
    if (target != _highlightTarget) {
        _highlightTarget = target;
        _tabsPressed = 0;
    }
    // Tab goes round everything the screen offers; a target it has not met
    // in that many presses is not among them.
    constexpr int mostTabs = 40;
    if (++_tabsPressed > mostTabs) {
        _beyondHighlight.insert(target);
        _highlightTarget = nullptr;
        return false;
    }
    use(Control::nextHighlight, frame);
    _isHighlighting = true;
    return false;
}

bool AutoPlay::pressOn(Node* top, const std::string& topName, const std::string& picture, Vec2 at, long frame)
{
    if (_hands == Hands::touch) {
        tap(at, frame);
        return true;
    }
    // Presses such a player makes with a control of its own rather than the
    // focus: the game's pause button is P (Start), the tutorial's pages turn
    // with the arrows, and some screens are left with the back key (Esc, B).
    static const struct {
        const char* screen;
        const char* picture;
        Control control;
    } shortcuts[] = {
        {"GameLayer", "button_exit.png", Control::pause},
        {"TutorialScene", "button_down.png", Control::right},
        {"TutorialScene", "button_back_zh.png", Control::back},
        {"CollectionScene", "button_back_zh.png", Control::back},
    };
    for (const auto& shortcut : shortcuts)
        if (topName == shortcut.screen && picture == shortcut.picture) {
            use(shortcut.control, frame);
            return true;
        }
    engine::MenuItemSprite* button = ScreenPictures::findButton(top, picture);
    // A screen with no focus of its own (the title) answers Enter itself.
    if (!FocusWalk::hasFocus(top)) {
        use(Control::press, frame);
        return true;
    }
    const engine::MenuFocus* focus = FocusWalk::shownFocus(top);
    Key arrow = Key::down;
    if (button && focus && focus->getFocusedItem() == button) {
        use(Control::press, frame);
        return true;
    }
    // No focus shown yet (or on another screen's buttons): an arrow shows it here.
    if (button && (!focus || FocusWalk::firstArrow(*focus, button, arrow))) {
        use(arrow == Key::up     ? Control::up
            : arrow == Key::down ? Control::down
            : arrow == Key::left ? Control::left
                                 : Control::right,
            frame);
        return false;
    }
    if (_unreachable.insert(topName + ": " + picture).second)
        engine::log("autoplay: the focus cannot reach %s on %s", picture.c_str(), topName.c_str());
    return false;
}

void AutoPlay::drag(Vec2 from, Vec2 to, long frame)
{
    using Kind = EventScript::Action::Kind;
    constexpr int steps = 6;
    EventScript::Action action;
    action.finger = finger;
    action.kind = Kind::TouchBegan;
    action.location = from;
    _gesture.push_back({frame, action});
    for (int i = 1; i <= steps; ++i) {
        action.kind = Kind::TouchMoved;
        action.location = from + (to - from) * (float(i) / steps);
        _gesture.push_back({frame + i, action});
    }
    action.kind = Kind::TouchEnded;
    _gesture.push_back({frame + steps + 1, action});
}

bool AutoPlay::planGame(const GameSnapshot& seen, long frame)
{
    return pickLitter(seen, frame) || callStaff(seen, frame) || followRush(seen, frame) ||
           closeDoors(seen, frame) || evenQueues(seen, frame) || lookAtOtherCars(seen, frame);
}

bool AutoPlay::pickLitter(const GameSnapshot& seen, long frame)
{
    for (const Node* litter : seen.litter) {
        const Vec2 at = ScreenPictures::windowCentre(litter);
        if (!ScreenPictures::isOnScreen(at) || _beyondHighlight.count(litter) || !notices()) continue;
        if (_hands == Hands::touch)
            tap(at, frame);
        else if (highlight(seen, litter, frame))
            use(Control::press, frame);
        return true;
    }
    return false;
}

bool AutoPlay::callStaff(const GameSnapshot& seen, long frame)
{
    // Staff come only while one of them is free.
    if (!seen.isStaffFree) return false;
    for (const GameSnapshot::Rider& passenger : seen.passengers) {
        if (!(passenger.isBad || passenger.isRusher)) continue;
        if (passenger.isLeaving || passenger.isWithStaff || passenger.isHeld || !passenger.isShown) continue;
        const Vec2 at = ScreenPictures::windowCentre(passenger.node);
        if (!ScreenPictures::isOnScreen(at) || _beyondHighlight.count(passenger.node) || !notices()) continue;
        if (_hands == Hands::touch)
            tap(at, frame);
        else if (highlight(seen, passenger.node, frame))
            use(Control::press, frame);
        return true;
    }
    return false;
}

bool AutoPlay::closeDoors(const GameSnapshot& seen, long frame)
{
    if (!seen.closeDoorButton || seen.trainState != Game::trainDoorsOpen || !seen.isDoorsShownOpen ||
        !seen.isCloseDoorLit)
        return false;
    bool isQueueLeft = false;
    for (int car = 0; car < seen.carCount; ++car)
        for (int door = 0; door < 2; ++door) {
            if (seen.alightingCount[car][door] > 0) return false;
            const bool isDoorFull = seen.doorCapacity > 0 && seen.doorLoad[car][door] >= seen.doorCapacity;
            for (int side = 0; side < 2 && !isDoorFull; ++side)
                if (seen.queueLength[4 * car + 2 * door + side] > 0) isQueueLeft = true;
        }
    // From the press the doors take the announcements, the closing delay and
    // their slide to shut; passengers still board meanwhile, so a train due
    // out goes even with a queue. The best player presses in time for the
    // schedule, a weaker one misjudges it and presses late.
    const double closing = 11 + seen.doorClosingDelay + 5;
    const double lead = (closing + 1) * (1 - 0.6 * (1 - _skill));
    const double dueOut = seen.trainComing + seen.trainWaiting - lead;
    if (isQueueLeft && seen.cycleTime < dueOut) return false;
    if (!notices()) return false;
    if (_hands == Hands::touch)
        tap(ScreenPictures::windowCentre(seen.closeDoorButton), frame);
    else
        use(Control::press, frame);
    return true;
}

bool AutoPlay::evenQueues(const GameSnapshot& seen, long frame)
{
    const int car = seen.currentCar;
    if (car < 0 || car >= seen.carCount) return false;
    // Queues 4c to 4c + 3 stand left and right of the car's two doors; a
    // passenger dragged sideways moves to the queue next to its own.
    int longest = -1, longestCount = 0;
    for (int q = 4 * car; q < 4 * car + 4; ++q) {
        const int count = seen.queueLength[q];
        if (count > longestCount) longest = q, longestCount = count;
    }
    if (longest < 0) return false;
    const auto countOf = [&](int q) {
        return q < 4 * car || q >= 4 * car + 4 ? 1 << 20 : seen.queueLength[q];
    };
    const int left = countOf(longest - 1), right = countOf(longest + 1);
    const bool toLeft = left <= right;
    // A weaker player lets the queues grow more uneven before evening them.
    const int slack = 2 + int((1 - _skill) * 2.99);
    if (std::min(left, right) + slack > longestCount) return false;
    const GameSnapshot::Rider& tail = seen.queueTail[longest];
    if (!tail.node || tail.isBad || tail.isHeld || tail.isRunningForDoors) return false;
    const Vec2 from = ScreenPictures::windowCentre(tail.node);
    if (!ScreenPictures::isOnScreen(from) || _beyondHighlight.count(tail.node) || !notices()) return false;
    if (_hands != Hands::touch) {
        if (highlight(seen, tail.node, frame)) use(toLeft ? Control::pushLeft : Control::pushRight, frame);
        return true;
    }
    const float reach = seen.layoutWidth / 8;
    drag(from, from + Vec2(toLeft ? -reach : reach, 0), frame);
    return true;
}

bool AutoPlay::followRush(const GameSnapshot& seen, long frame)
{
    // The map's rush icon flashes over the car someone runs for: the player
    // goes there, and then sends staff to the runner as to any misbehaviour.
    for (int car = 0; car < seen.carCount && car < Game::maxCars; ++car) {
        if (car == seen.currentCar) continue;
        if (!seen.isRushShown[car] || !notices()) continue;
        _carLookedAt = _gameTime;
        goToCar(seen, car, true, frame);
        return true;
    }
    return false;
}

bool AutoPlay::lookAtOtherCars(const GameSnapshot& seen, long frame)
{
    // A weaker player stays longer on the car in front of it.
    if (seen.carCount < 2 || _gameTime - _carLookedAt < 4 + 10 * (1 - _skill)) return false;
    // A car with trouble to see to: litter, a misbehaving passenger, a long queue.
    std::vector<int> trouble(std::size_t(seen.carCount), 0);
    for (const GameSnapshot::Rider& passenger : seen.passengers) {
        if (passenger.isBad && !passenger.isLeaving) {
            const int car = std::clamp(passenger.car, 0, seen.carCount - 1);
            trouble[std::size_t(car)] += 3;
        }
    }
    for (int q = 0; q < 4 * seen.carCount; ++q)
        if (seen.queueLength[q] > 3) trouble[std::size_t(q / 4)] += 1;
    int worst = seen.currentCar;
    for (int car = 0; car < seen.carCount; ++car)
        if (trouble[std::size_t(car)] > trouble[std::size_t(worst)]) worst = car;
    if (worst == seen.currentCar || !notices()) return false;
    const Node* button = worst < Game::maxCars ? seen.carButtons[worst] : nullptr;
    if (!button) return false;
    _carLookedAt = _gameTime;
    goToCar(seen, worst, false, frame);
    return true;
}

void AutoPlay::goToCar(const GameSnapshot& seen, int car, bool isRush, long frame)
{
    const bool isBack = car < seen.currentCar;
    if (_hands == Hands::touch)
        tap(ScreenPictures::windowCentre(seen.carButtons[car]), frame);
    else if (isRush)
        use(isBack ? Control::left : Control::right, frame);
    else if (_hands == Hands::keys)
        pressKey(Key(int(Key::digit1) + car), frame);
    else
        use(isBack ? Control::leftShoulder : Control::rightShoulder, frame);
}

bool AutoPlay::planMenus(long frame, Node* top, const std::string& topName)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene || director->isInTransition()) return false;
    // A dialog of the host over the game: its first button (accept, OK).
    if (Node* overlay = director->getOverlay())
        for (Node* child : overlay->getChildren())
            if (auto* dialog = dynamic_cast<engine::HostOverlay*>(child);
                dialog && dialog->getButtonCount() > 0) {
                // Enter (A) answers a dialog as its first button.
                if (_hands == Hands::touch)
                    tap(dialog->getButtonCenter(0), frame);
                else
                    use(Control::press, frame);
                return true;
            }
    // A bylaw notice over the game closes with a tap anywhere: its button
    // the size of the window, which the focus reaches too.
    if (GameLayer* game = GameLayer::sharedGame()) {
        for (Node* child : game->getChildren()) {
            if (dynamic_cast<NoticeScene*>(child) && child->isRunning()) {
                const engine::Size window = director->getWindowSize();
                pressOn(child, "NoticeScene", "button_back_zh.png", {window.width / 2, window.height / 2},
                        frame);
                return true;
            }
        }
    }
    // A detour under way chooses its own way.
    if (_tour && _tour->isWalking()) return false;
    // The screen on top takes the presses: a card's button, not the one of
    // the screen under it that shows the same picture.
    if (!top) return false;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The route map goes on only once a route is chosen (its bubble shows):
    // the player chooses the last route its emblems have opened; on a tour,
    // the first route the save has not finished, so that it plays them all.
    if (const engine::SpriteFrame* bubble = frames->getSpriteFrameByName("icon_bubble.png");
        bubble && !ScreenPictures::findPicture(top, bubble)) {
        const engine::Array* routes = DataManager::getInstance()->getStationList();
        const StationData* chosen = nullptr;
        int opened = 0;
        const int finished = _tour ? AutoPlayTour::routesFinished() : 0;
        if (routes)
            for (engine::Ref* member : *routes)
                if (auto* route = dynamic_cast<StationData*>(member);
                    route && route->unlockPoint <= DataManager::getInstance()->getCoin() &&
                    (!_tour || opened++ <= finished))
                    chosen = route;
        const std::string rowName =
            chosen ? engine::Sprite::resolveFrameName("txt_route_" + chosen->lineShortName + ".png") : "";
        const engine::SpriteFrame* row = chosen ? frames->getSpriteFrameByName(rowName) : nullptr;
        if (const Node* title = row ? ScreenPictures::findPicture(top, row) : nullptr) {
            pressOn(top, topName, rowName, ScreenPictures::windowCentre(title), frame);
            return true;
        }
    }
    for (const char* name : wayOnButtons) {
        if (engine::MenuItemSprite* button = ScreenPictures::findButton(top, name)) {
            pressOn(top, topName, name, ScreenPictures::windowCentre(button), frame);
            return true;
        }
    }
    return false;
}
