/*
 * Walks the automatic player through scripted detours, one leg at a time, each a list of presses
 * and looks on named screens. The caller's looks drive it: with no leg under way, plan() starts
 * the first unwalked one whose trigger screen is on top, then takes at most one action per call,
 * presses the step's picture through the caller's callback and waits for the result. nextStep()
 * and endLeg() move the shared position on, and a leg ends for good whether finished or given up.
 * routesFinished() stands apart and reads only the route data and the save.
 */
#include "AutoPlayTour.h"

#include "ScreenPictures.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StationData.h"

namespace {

// A press that has not led on after this many frames is made again (a button
// may still be sliding in), and a leg gives up after this many presses on a
// step or this many frames waiting for one.
constexpr long kPressPatience = 90;
constexpr int kMostPresses = 5;
constexpr long kStepPatience = 2400;
// A button a try may press shows within this many frames after its wait, or not at all.
constexpr long kTryPatience = 30;

// The order matters twice: an earlier leg wins when two could start, and the number after the
// trigger is the index in this list of a leg that must have ended first (-1 for none). A step's
// last number is the frames its screen must have been up before a press, but for a look it is the
// longest wait.
std::vector<AutoPlayTour::Leg> tourLegs()
{
    using Step = AutoPlayTour::Step;
    return {
        {"pause",
         "GameLayer",
         -1,
         {
             Step{Step::press, "GameLayer", "button_exit.png", "PauseScene", 60},
             Step{Step::press, "PauseScene", "button_continue_zh.png", "GameLayer", 20},
             Step{Step::press, "GameLayer", "button_exit.png", "PauseScene", 60},
             Step{Step::press, "PauseScene", "button_end_zh.png", "MainMenuScene", 20},
         }},
        {"quiz",
         "QuizScene",
         -1,
         {
             Step{Step::press, "QuizScene", "icon_A_green.png", "ViewAnswerScene", 20},
             Step{Step::press, "ViewAnswerScene", "button_understand_round_zh.png", "QuizScene", 20},
         }},
        // After a game has earned emblems: a souvenir is open, passengers are collected.
        {"centre",
         "ResultScene",
         0,
         {
             Step{Step::press, "ResultScene", "button_needrest_zh.png", "MainMenuScene", 20},
             Step{Step::press, "MainMenuScene", "main_staffoffice.png", "CustomerCenterScene", 20},
             Step{Step::press, "CustomerCenterScene", "button_guestbook_zh.png", "CollectionScene", 20},
             Step{Step::press, "CollectionScene", "commuter_shadow.png", nullptr, 20},
             Step{Step::press, "CollectionScene", "button_up.png", nullptr, 20},
             Step{Step::press, "CollectionScene", "button_back_zh.png", "CustomerCenterScene", 20},
             Step{Step::press, "CustomerCenterScene", "button_notice_zh.png", "NoticeScene", 20},
             Step{Step::press, "NoticeScene", "button_down.png", nullptr, 20},
             Step{Step::press, "NoticeScene", "button_back_zh.png", "CustomerCenterScene", 20},
             Step{Step::press, "CustomerCenterScene", "button_souvenir_zh.png", "VirtualItemScene", 20},
             Step{Step::press, "VirtualItemScene", "button_browsesouvenir_zh.png", "ViewItemScene", 20},
             Step{Step::press, "ViewItemScene", "button_douknow_zh.png", "DoYouKnowScene", 20},
             Step{Step::press, "DoYouKnowScene", "button_understand_round_zh.png", "ViewItemScene", 20},
             Step{Step::press, "ViewItemScene", "button_understand_round_zh.png", "VirtualItemScene", 20},
             Step{Step::press, "VirtualItemScene", "button_back_zh.png", "CustomerCenterScene", 20},
             // The ranking's rows wait for the backend's reply, which comes in
             // its own time, not the run's: a run without a backend moves on.
             Step{Step::press, "CustomerCenterScene", "button_ranking_zh.png", "RankingScene", 20},
             Step{Step::look, "RankingScene", "box_rank_small_white.png", nullptr, 6000},
             Step{Step::press, "RankingScene", "button_bonus_zh.png", nullptr, 20},
             Step{Step::press, "RankingScene", "button_fd_rank_zh.png", nullptr, 20},
             Step{Step::press, "RankingScene", "button_back_zh.png", "CustomerCenterScene", 20},
             Step{Step::press, "CustomerCenterScene", "button_back_zh.png", "MainMenuScene", 20},
             Step{Step::press, "MainMenuScene", "main_setting.png", "SettingScene", 20},
             Step{Step::press, "SettingScene", "btn_rightarrow.png", nullptr, 20},
             Step{Step::press, "SettingScene", "button_settingok_zh.png", "MainMenuScene", 20},
             Step{Step::press, "MainMenuScene", "main_gamein.png", "TutorialScene", 20},
             Step{Step::press, "TutorialScene", "button_down.png", nullptr, 20},
             Step{Step::press, "TutorialScene", "button_down.png", nullptr, 20},
             Step{Step::press, "TutorialScene", "button_back_zh.png", "MainMenuScene", 20},
         }},
        // Once the money covers the stage's capacity (the first add button of
        // the screen), it is bought on the purchase card (which else is
        // cancelled), and the next game's doors take more passengers.
        {"upgrade",
         "StationUpgradeScene",
         2,
         {
             Step{Step::tryPress, "StationUpgradeScene", "button_staffadd.png", nullptr, 20},
             Step{Step::tryPress, "StationUpgradeScene", "button_lvup_zh.png", nullptr, 20},
             Step{Step::tryPress, "StationUpgradeScene", "button_redback_zh.png", nullptr, 20},
         },
         "STATION_CAPACITY_UPGRADE_COST"},
    };
}

}  // namespace

// _isWalked takes its size from _legs, so _legs must be declared first in the class.
AutoPlayTour::AutoPlayTour() : _legs(tourLegs()), _isWalked(_legs.size(), false) {}

// True means the callback was run on this look, so the caller plans nothing else. False covers
// both no leg and a leg that is waiting. Calls may skip frames, so the waits compare elapsed
// frames and never test for an exact one.
bool AutoPlayTour::plan(long frame, engine::Node* topScreen, const std::string& top, const Press& press)
{
    engine::Vec2 at;
    if (!topScreen) return false;
    if (top != _lastTop) {
        _lastTop = top;
        _topSince = frame;
    }
    if (_leg < 0) {
        for (std::size_t i = 0; i < _legs.size() && _leg < 0; ++i) {
            const Leg& leg = _legs[i];
            if (!_isWalked[i] && top == leg.trigger && (leg.after < 0 || _isWalked[std::size_t(leg.after)]) &&
                canAfford(leg.cost))
                startLeg(int(i), frame);
        }
        if (_leg < 0) return false;
    }
    const Leg& leg = _legs[std::size_t(_leg)];
    const Step& step = leg.steps[_step];
    if (_pressedAt >= 0) {
        // A step that names a next screen is done when that screen is on top; one that stays on
        // its screen is done once its wait has passed again, 20 frames after pressing
        // button_up.png for example.
        const bool hasLedOn = step.next ? top == step.next : frame - _pressedAt >= step.wait;
        if (hasLedOn)
            nextStep(frame);
        else if (frame - _pressedAt > kPressPatience) {
            // The fifth unanswered press ends the leg. Before that, clearing _pressedAt sends the
            // next call back through the screen and picture checks before it presses again.
            if (_presses >= kMostPresses) endLeg("its press led nowhere");
            _pressedAt = -1;
        }
        return false;
    }
    // Looks are handled before the kStepPatience check because they may wait longer: the ranking's
    // 6000 frames would otherwise be cut off at 2400. A look that sees nothing is logged, and the
    // leg still goes on.
    if (step.kind == Step::look) {
        const bool isSeen = top == step.screen && ScreenPictures::findPress(topScreen, step.picture, at);
        if (!isSeen && frame - _stepSince <= step.wait) return false;
        if (!isSeen)
            engine::log("autoplay: the %s tour never saw %s on %s", leg.name, step.picture, step.screen);
        nextStep(frame);
        return false;
    }
    if (frame - _stepSince > kStepPatience) {
        endLeg("the screen never showed the button");
        return false;
    }
    if (top != step.screen || frame - _topSince < step.wait ||
        !ScreenPictures::findPress(topScreen, step.picture, at)) {
        // An optional press is skipped, not failed: with a wait of 20, it is passed over once more
        // than 50 frames of the step have gone by without its button.
        if (step.kind == Step::tryPress && frame - _stepSince > step.wait + kTryPatience) nextStep(frame);
        return false;
    }
    // The callback returns false while the focus is still moving to the button. That does not
    // count as a press, so the next look tries again, until kStepPatience ends the leg.
    if (press(step.picture, at)) {
        _pressedAt = frame;
        ++_presses;
    }
    return true;
}

// AutoPlay uses this count as an index among the opened routes: with 2 finished it picks the
// third, or the last opened if there are fewer. That is the first unfinished route as long as
// routes are finished in list order.
int AutoPlayTour::routesFinished()
{
    int finished = 0;
    const engine::Array* routes = DataManager::getInstance()->getStationList();
    if (!routes) return 0;
    for (engine::Ref* member : *routes) {
        const auto* route = dynamic_cast<const StationData*>(member);
        // A route without stages would otherwise count as finished, since isCleared starts out
        // true.
        if (!route || !route->lines || route->lines->count() == 0) continue;
        bool isCleared = true;
        for (engine::Ref* stage : *route->lines)
            isCleared =
                isCleared && SaveStore::getSaveData(SaveKey::format(
                                 SaveKey::lineClear, static_cast<LineData*>(stage)->stationId)) == "1";
        finished += isCleared;
    }
    return finished;
}

// A leg without a cost key is free, and a price that cannot be found counts as 0. This is asked
// again on each look while no leg is under way, so a leg too dear now can start later.
bool AutoPlayTour::canAfford(const char* cost)
{
    if (!cost) return true;
    engine::Dictionary* bundle = GlobalSetting::globalSetting();
    const auto* settings = bundle ? bundle->objectForKey<engine::Dictionary>("setting") : nullptr;
    const engine::String* price = settings ? settings->valueForKey(cost) : nullptr;
    return SaveStore::getMoney() >= (price ? engine::String::toInt(price->getText()) : 0);
}

void AutoPlayTour::startLeg(int leg, long frame)
{
    _leg = leg;
    _step = 0;
    _pressedAt = -1;
    _presses = 0;
    _stepSince = frame;
}

void AutoPlayTour::nextStep(long frame)
{
    _pressedAt = -1;
    _presses = 0;
    // Restarting _topSince makes the next step serve its full wait even when the screen has not
    // changed.
    _topSince = _stepSince = frame;
    if (++_step == _legs[std::size_t(_leg)].steps.size()) endLeg(nullptr);
}

void AutoPlayTour::endLeg(const char* why)
{
    const Leg& leg = _legs[std::size_t(_leg)];
    // A null reason means the leg was completed; _step is then one past the last step and must not
    // be used as an index.
    if (why) {
        const Step& step = leg.steps[_step];
        engine::log("autoplay: the %s tour gave up on %s at %s: %s", leg.name, step.screen, step.picture,
                    why);
    }
    // Set after giving up too, so a failed leg is not tried again and the legs that depend on it
    // can still start.
    _isWalked[std::size_t(_leg)] = true;
    _leg = -1;
}
