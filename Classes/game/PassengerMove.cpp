// Passenger movement: walk steps toward the model's targets, pauses, the walk
// into the train, the rush at a closing door and the hurt that ends it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "data/Utils.h"
#include "game/Game.h"
#include "game/Passenger.h"

namespace {

float unitRandom() { return static_cast<float>(std::rand()) / 2147483648.0f; }

// One step of `step` toward `to`, or the rest of the way when it is closer.
engine::IntervalAction* stepToward(engine::Vec2 from, engine::Vec2 to, float step, float seconds,
                                   bool mayStepShort)
{
    // From (0,0) to (30,40) the distance is 50, so a step of 10 moves by (6,8). When short steps
    // are not allowed, the whole way is one action lasting 50 / 10 = 5 times the step time, which
    // keeps the same pace. A distance of 0 never reaches the division by dist.
    const float dist = from.distance(to);
    if (dist > step && mayStepShort) {
        const engine::Vec2 delta((to.x - from.x) / dist * step, (to.y - from.y) / dist * step);
        return engine::MoveBy::create(seconds, delta);
    }
    return engine::MoveTo::create(step > 0 ? seconds * dist / step : 0, to);
}

}  // namespace

void Passenger::faceWay(float targetX) { setScaleX(targetX > getPosition().x ? -1 : 1); }

// The two queues of one door, such as 0 and 1, get opposite scales and so face opposite ways.
void Passenger::faceDoor()
{
    const float facing = queueNo % 2 == 0 ? -1 : 1;
    if (getScaleX() != facing) setScaleX(facing);
}

// One turn of the walking loop: it asks the model for the current target, then boards, pauses,
// leaves the screen or walks a step whose end calls move or stop again. It does not stop a running
// chain itself, so code that interrupts one must first stop moveTag, as changeQueue does.
void Passenger::move()
{
    if (!game) return;
    engine::Vec2 target = game->getQueuePosition(queueNo, this);
    // boardNow in both coordinates is a signal from the model and not a place, so it must be
    // caught before any offset is added.
    if (target.x == Game::boardNow && target.y == Game::boardNow) {
        moveInTrain();
        return;
    }
    // The first queue of each car is shifted only to the right: an offset of -9 becomes +9 in
    // queue 4 but stays -9 in queue 5.
    target.x += static_cast<float>(queueNo % 4 == 0 ? std::abs(xOffset) : xOffset);
    const engine::Vec2 at = getPosition();
    const float height = getBoundingBox().size.height;
    // The position is cut to whole units, so 100.7 counts as having reached 100. The short pause
    // ends in another move, which is how a waiting passenger notices that its target has changed.
    if (target.y >= 0 && std::trunc(at.x) == target.x && std::trunc(at.y) == target.y) {
        stop(0.2f);
        return;
    }
    if (mode == modeStandStill && bad) {
        stop(0.2f);
        return;
    }
    // Only those walking away leave the screen for good; a queue may reach
    // below the bottom edge while it waits, and its passengers stay in it.
    if (target.y < 0 && std::trunc(at.y) < -height && (mode == modeLeave || mode == modeAlight)) {
        engine::log("remove it ");
        remove();
        return;
    }
    if (state != stateWalking) {
        animation(bad ? "walkbad" : "walk");
        state = stateWalking;
    }
    // Whole units, rounded down: the same as cutting toward zero on the
    // screen, and below its bottom edge it reaches a joining point instead of
    // stopping just short of it.
    const engine::Vec2 to(std::floor(target.x), std::floor(target.y));
    const float H = game->getLayoutSize().height, s = game->getScale();
    // Despite its name this is the time in seconds for one step, so a larger bundle value walks
    // more slowly. With H 320 a step is 10 units, and 0.5 means 20 units a second.
    float speed = typeFloat(bad ? "walkbadSpeed" : "walkSpeed");
    float step = H / 32;
    if (mode == modeWander) {
        // Both the length and the time grow tenfold: the pace stays the same, but a wanderer asks
        // for a new target far less often.
        step *= 10;
        speed *= 10;
    } else if (mode == modeAlight || mode == modeJump) {
        // Only the length grows, so these passengers walk one and a half times as fast.
        step *= 1.5f;
    }
    // Small sideways corrections do not turn the passenger round; the target has to be more than
    // 40 scaled units away.
    if (std::abs(to.x - at.x) > 40 * s) {
        if (to.x > at.x && getScaleX() == 1)
            setScaleX(-1);
        else if (to.x < at.x && getScaleX() == -1)
            setScaleX(1);
    }
    engine::IntervalAction* walk = stepToward(at, to, step, speed, !isAlightingOrFree(mode));

    std::vector<engine::IntervalAction*> steps{walk};
    if (isFree(mode)) {
        // Drawn for each step of an unsettled passenger while the train is awaited: about one step
        // in twenty ends in a pause instead of the next move. Litter can fall only during such a
        // pause step.
        steps.push_back(engine::CallFunc::create(this, engine::selector(&Actor::remove)));
    } else if (unitRandom() > 0.95f && !settled && game->trainState == Game::trainWaitingForTrain) {
        const float W = game->getLayoutSize().width;
        // Reduces x to the place within its own car's width. With W 480, x 1000 becomes 40, which
        // is not beyond 80, so no litter falls there.
        if (Utils::getRandom(0, 100) <= game->getLitteringPercentage() && H / 5 < at.y && at.y < H / 2 &&
            at.x - std::floor(at.x / W) * W > W / 6)
            steps.push_back(engine::CallFunc::create(this, engine::selector(&Passenger::throwLittering)));
        // Last, since the pause stops this sequence.
        steps.push_back(engine::CallFunc::create(this, engine::selector(&Passenger::stopStep)));
    } else {
        steps.push_back(engine::CallFunc::create(this, engine::selector(&Passenger::moveStep)));
    }
    runAction(engine::Sequence::create(steps))->setTag(moveTag);
}

void Passenger::moveStep() { move(); }

void Passenger::stopStep() { stop(); }

void Passenger::rushStep() { rush(); }

void Passenger::stop() { stop(1); }

// Ends the current step, shows the waiting pose and queues the next move or rush after the delay.
// Inside the train it only changes the pose and queues nothing, which ends the passenger's loop.
void Passenger::stop(float seconds)
{
    if (!game) return;
    stopActionByTag(moveTag);
    // Gone with the train counts as inside it: it must not walk out again.
    const bool isInTrain = state == stateInTrain || state == stateGone;
    if (!isInTrain) faceDoor();
    if (isInTrain) {
        animation(bad ? "staybad" : "stay");
        return;
    }
    if (state != stateIdle) {
        if (mode == modeJump) {
            // setQJumping leaves the bad flag alone, so this is where a jumper starts to show as
            // misbehaving.
            if (!bad) setBad(true);
            animation("block");
        } else {
            animation(bad ? "staybad" : "stay");
        }
    }
    if (isAlightingOrFree(mode)) {
        // The clamps keep the indexes inside the doorway table whatever queueNo holds.
        const int c = std::clamp(queueNo / 4, 0, Game::maxCars - 1);
        const int d = std::clamp((queueNo % 4) / 2, 0, 1);
        if (Game::isBlocking(game->doorway[c][d])) {
            // An alighting passenger checks a blocked door again every 0.2 seconds. The retry
            // comes through stopStep, which passes 1 second, so the first delay is kept here:
            // after stop(0.2) the wait once the door is free is 0.2 and not 1.
            if (savedDelay == 0) savedDelay = seconds;
            runAction(engine::Sequence::create({engine::DelayTime::create(0.2f),
                                                engine::CallFunc::create(this, engine::selector(&Passenger::stopStep))}))
                ->setTag(moveTag);
            return;
        }
        if (savedDelay != 0) {
            seconds = savedDelay;
            savedDelay = 0;
        }
    }
    // Long enough that a bad passenger standing still in effect stays put unless something else
    // stops this action.
    if (mode == modeStandStill && bad) seconds = 1000;
    engine::IntervalAction* next =
        mode == modeRush ? engine::CallFunc::create(this, engine::selector(&Passenger::rushStep))
                         : engine::CallFunc::create(this, engine::selector(&Passenger::moveStep));
    runAction(engine::Sequence::create({engine::DelayTime::create(seconds), next}))->setTag(moveTag);
    if (state == stateWaitingToAlight) {
        // The chain just queued is frozen with the node, so its delay does not run until the
        // passenger is resumed. The state is kept, unlike in the other branch.
        pause();
        if (overlay) overlay->pause();
    } else {
        state = stateIdle;
    }
}

// Leaves the queue, turns good and walks to its place in the car in a single action. Because the
// state is set before the walk ends, the stopStep at the end takes the in-train branch of stop and
// starts no further movement. The trip is counted here, when boarding begins.
void Passenger::moveInTrain()
{
    if (!game) return;
    stopActionByTag(moveTag);
    game->removeFromQueue(queueNo, this);
    const engine::Vec2 target = game->getTrainPosition(queueNo, this);
    setBad(false);
    dealtWith = true;
    mayJump = false;
    if (state != stateInTrain) animation("walk");
    state = stateInTrain;
    const engine::Vec2 at = getPosition();
    const engine::Vec2 to(std::trunc(target.x), std::trunc(target.y));
    const float step = game->getLayoutSize().height / 32;
    const float seconds = step > 0 ? typeFloat("walkSpeed") * at.distance(to) / step : 0;
    faceWay(to.x);
    runAction(engine::Sequence::create({engine::MoveTo::create(seconds, to),
                                        engine::CallFunc::create(this, engine::selector(&Passenger::stopStep))}))
        ->setTag(moveTag);
    const int t = typeNumber();
    // Only type numbers the per-type counts hold are counted.
    if (t >= 1 && t < Game::typeSlots) {
        game->carriedByType[t] += 1;
        engine::log("passengerCounter %d %d", t, game->carriedByType[t]);
    }
}

// Repeats short steps toward the queue position, asking for it again each time, until the rusher
// stands on it and hurt takes over. Unlike move it adds no xOffset, so it aims at the exact spot.
void Passenger::rush()
{
    if (!game) return;
    mayJump = false;
    const engine::Vec2 target = game->getQueuePosition(queueNo, this);
    const engine::Vec2 at = getPosition();
    if (std::trunc(at.x) == target.x && std::trunc(at.y) == target.y) {
        hurt();
        return;
    }
    if (state != stateRushing) {
        animation("rush");
        state = stateRushing;
    }
    faceWay(target.x);
    const float step = game->getLayoutSize().height / 32;
    runAction(
        engine::Sequence::create({stepToward(at, target, step, game->getRushTime(), true),
                                  engine::CallFunc::create(this, engine::selector(&Passenger::rushStep))}))
        ->setTag(moveTag);
}

// The end of a rush: it reopens the doors if the train is still there, holds the doorway and marks
// the passenger bad. No further action is queued, so it stays at the door until something else
// acts; callStaff frees the doorway and makes it a normal passenger.
void Passenger::hurt()
{
    if (!game) return;
    engine::AudioEngine::getInstance()->playEffect("cannot_close_door.mp3");
    // Doors reopen only for a train that is at the platform.
    if (game->isTrainAtPlatform()) game->openDoors();
    const int c = std::clamp(queueNo / 4, 0, Game::maxCars - 1);
    game->doorway[c][(queueNo % 4) / 2] = this;
    stopActionByTag(moveTag);
    // A passenger already hurt keeps its running animation instead of starting it over.
    if (state != stateHurt) {
        animation("hurt");
        state = stateHurt;
    }
    setBad(true);
    dealtWith = true;
    mayJump = false;
    setScaleX(queueNo % 2 == 1 ? 1 : -1);
}
