// The step of a game: arrival sounds, alighting release, departure, the
// recount, spawning and misbehaviour, satisfaction, and the end of each train
// and of the game with its emblems.
#include <algorithm>
#include <cmath>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "base/String.h"
#include "base/UserDefaults.h"
#include "data/EmblemRule.h"
#include "data/LineData.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/Utils.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "game/Passenger.h"
#include "game/Staff.h"
#include "scene/Node.h"

namespace {

// Copies the members first, so that a loop over the result does not walk the set itself while its
// body acts on passengers. The pointers are borrowed, and a null set gives an empty list.
std::vector<Passenger*> passengersOf(const engine::OrderedSet* set)
{
    std::vector<Passenger*> list;
    if (!set) return list;
    list.reserve(set->count());
    for (engine::Ref* member : *set) list.push_back(static_cast<Passenger*>(member));
    return list;
}

// The clamp keeps the cast within the range of an int, and a value that is not finite gives 0. The
// fraction is cut towards zero, so -2.5 becomes -2.
int truncInt(float value)
{
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -2.0e9f, 2.0e9f));
}

}  // namespace

void Game::updateGame(float)
{
    if (trainState == trainGameOver) return;
    startArrivalSounds();

    if (trainState == trainDoorsOpen && screen && screen->isDoorsShownOpen()) {
        // Only those still held in the car: one already on its way keeps its
        // walk cycle going instead of starting it again every frame.
        for (Passenger* p : passengersOf(passengers)) {
            if (p->mode != Passenger::modeAlight || p->state != Passenger::stateWaitingToAlight) continue;
            // Leaving stateWaitingToAlight makes the test above fail from the next frame on, so
            // each passenger is resumed once.
            p->state = Passenger::stateIdle;
            p->resume();
            if (p->overlay) p->overlay->resume();
        }
    }

    // The train is finished once the leaves are seen to be shut, not when closing begins. Without
    // a screen the doors count as shut at once.
    if (trainState == trainDoorsClosing && !(screen && screen->isDoorsShownOpen())) {
        trainState = trainDoorsClosed;
        // trainDoorsClosed does not outlast this call: nextTrain moves on to trainWaitingForTrain,
        // or to trainGameOver after the last round.
        nextTrain();
        for (Passenger* p : passengersOf(passengers)) {
            if (p->state == Passenger::stateInTrain) p->state = Passenger::stateGone;
        }
        return;
    }

    // The recount must come first, as spawnTick decides from its counts who may appear or
    // misbehave.
    recount();
    spawnTick();
    satisfactionTick();
}

void Game::startArrivalSounds()
{
    // With trainComing at 60 and trainSpeed at 5, the chimes start after 48 s and the announcement
    // after 50 s. The flags limit both to once per train, and startNextCycle clears them.
    const float arrival = static_cast<float>(trainComing) + static_cast<float>(trainSpeed);
    if (!arrivalChimeStarted && cycleTime > arrival - 17) {
        arrivalChimeStarted = true;
        if (layer && screen) {
            auto chime = [this](const char* sound) {
                return engine::CallFunc::create(this, engine::selector(&Game::playSound), engine::String::create(sound));
            };
            // The four sounds start 5 s apart. They run as an action of the layer, so
            // stopAllActions in quitGame also cancels those still to come.
            layer->runAction(engine::Sequence::create(
                {chime("train_arrival_1.mp3"), engine::DelayTime::create(5), chime("train_arrival_2.mp3"),
                 engine::DelayTime::create(5), chime("train_arrival_3.mp3"), engine::DelayTime::create(5),
                 chime("train_arrival_4.mp3")}));
        }
    }
    if (!arrivalAnnounced && cycleTime > arrival - 15) {
        arrivalAnnounced = true;
        engine::AudioEngine::getInstance()->playEffect("train_arrival_pa.mp3");
    }
}

// Builds the counts anew from the passengers at each step, so nothing has to keep them right when
// a passenger changes mode or goes. badPeak is the exception and is carried over.
void Game::recount()
{
    const float W = layoutSize.width;
    for (int c = 0; c < maxCars; ++c) {
        alightingCount[c][0] = alightingCount[c][1] = 0;
        initBadCount[c] = 0;
        present[c] = 0;
        misbehaving[c] = 0;
        std::fill(std::begin(badOfType[c]), std::end(badOfType[c]), 0);
    }
    mode5Count = 0;
    for (Passenger* p : passengersOf(passengers)) {
        const int c = p->queueNo / 4;
        const bool isKnownCar = c >= 0 && c < maxCars;
        if (Passenger::isQueueing(p->mode)) {
            if (isKnownCar) {
                const int t = p->typeNumber();
                if (p->bad && t > 0 && t < typeSlots) badOfType[c][t] += 1;
                // Passengers that were bad from the start are counted apart, so they do not use up
                // the allowance for those who turn bad later.
                if (p->startedBad)
                    initBadCount[c] += 1;
                else if (p->bad)
                    misbehaving[c] += 1;
                if (p->state != Passenger::stateGone) present[c] += 1;
            }
            if (p->mode == Passenger::modeAssist) ++mode5Count;
        } else if (p->mode == Passenger::modeAlight && p->getPosition().y > 880 * scale && isKnownCar) {
            const bool isRightDoor = p->getPosition().x > static_cast<float>(c) * W + W / 2;
            alightingCount[c][isRightDoor ? 1 : 0] += 1;
        }
    }
    // Keeps the highest number reached for this train. Once it reaches numberOfBad, spawnTick
    // turns nobody else of that car bad until the next train, even after the earlier ones were
    // dealt with.
    for (int c = 0; c < maxCars; ++c) badPeak[c] = std::max(badPeak[c], misbehaving[c]);
}

void Game::spawnTick()
{
    // With 100 or more passengers the tick is put off, not skipped: nextSpawnTime stays as it is,
    // so the next step tries again.
    if (!(cycleTime > nextSpawnTime) || passengers->count() > 99) return;
    engine::log("try to gen passenger");
    const float W = layoutSize.width, H = layoutSize.height;
    for (int c = 0; c < carCount; ++c) {
        if (present[c] < maxPassenger && Utils::getRandom(0, 1) == 0) {
            // Once a car has its share of passengers who started bad, it draws from the calm
            // lists. The lists with assisted passengers are used while fewer than numberOfMode5
            // are about.
            const bool isCalm = initBadCount[c] >= numberOfInitBad;
            const bool mayAssist = numberOfMode5 > mode5Count;
            const std::vector<std::string>& types =
                isCalm ? (mayAssist ? calmTypes : calmNormalTypes) : (mayAssist ? allTypes : normalTypes);
            // The choice has to mirror the one for `types`, because the index drawn from the
            // weights is used to look up the type.
            const std::vector<int>& weights =
                isCalm ? (mayAssist ? calmWeights : calmNormalWeights) : (mayAssist ? allWeights : normalWeights);
            const bool allowBad = !isCalm && Utils::getRandom(0, 10) <= 4;
            const int picked = pickWeighted(weights);
            if (picked >= 0) {
                float x = static_cast<float>(Utils::getRandom(static_cast<int>(100 * scale), static_cast<int>(W)));
                // Keeps the newcomer inside its own car's section: with W at 1000, car 2 gets an x
                // of at most 2999.
                x = std::min(x, W - 1) + static_cast<float>(c) * W;
                Passenger* made = addPassenger({x, -H / 20}, types[static_cast<std::size_t>(picked)], allowBad,
                                               screen ? screen->getPlatformLayer() : layer, -1);
                // recount ran before this loop, so the new passenger is added by hand for the cars
                // still to come.
                if (made && made->mode == Passenger::modeAssist) ++mode5Count;
            }
        }
        if (badPeak[c] < numberOfBad && Utils::getRandom(0, 100) <= badProbability) {
            for (Passenger* p : passengersOf(passengers)) {
                if (p->queueNo / 4 != c) continue;
                // A type that already misbehaves in this car is passed over, so one car does not
                // show the same trouble twice.
                const int t = p->typeNumber();
                // A type number the per-type counts do not hold cannot be checked.
                if (t > 0 && t < typeSlots && badOfType[c][t] > 0) continue;
                if (!Passenger::mayJumpQueue(p->mode) || p->bad) continue;
                // A passenger already dealt with gets another turn just while the train is awaited
                // and if it may jump. It is then certain to try, as `wantsToJump` shows.
                if (p->dealtWith && !(p->mayJump && trainState == trainWaitingForTrain)) continue;
                if (p->state != Passenger::stateIdle) continue;
                engine::log("try qjumping -- %d %d", p->mayJump ? 1 : 0, c);
                const int d = std::clamp((p->queueNo - 4 * c) / 2, 0, 1);
                const bool wantsToJump =
                    (p->mayJump && trainState == trainWaitingForTrain && Utils::getRandom(0, 100) <= 30) ||
                    p->dealtWith;
                // Jumping the queue needs a free doorway. If it is taken, the passenger turns bad
                // where it stands.
                if (wantsToJump && !doorway[c][d]) {
                    engine::log("try qjumping");
                    p->setQJumping();
                } else {
                    p->setBad(true);
                }
                // No longer idle, it is not picked again while this state lasts. The `break`
                // limits each car to one such passenger per tick.
                p->state = Passenger::stateMadeBad;
                break;
            }
        }
    }
    nextSpawnTime = cycleTime + static_cast<float>(badInterval);
}

void Game::satisfactionTick()
{
    if (!(nextSatisfactionTime <= cycleTime)) return;
    nextSatisfactionTime = cycleTime + 0.5f;
    // Lateness costs once per car, and each misbehaving passenger costs one more deduction.
    // Fractions are cut: with a deduction of 1.5 and 3 cars, lateness takes 4 points and a
    // passenger takes 1.
    if (cycleTime > static_cast<float>(trainComing) + static_cast<float>(trainWaiting))
        adjustSatisfaction(truncInt(-deductSatisfaction * static_cast<float>(carCount)));
    if (line && line->satisfactionUpgraded) adjustSatisfaction(upgradeSatisfaction);
    for (Passenger* p : passengersOf(passengers)) {
        if (p->bad && !Passenger::isLeaving(p->mode)) adjustSatisfaction(truncInt(-deductSatisfaction));
    }
}

// The upper limit is 120 rather than 100, which leaves a reserve: from 120, a loss of 20 still
// leaves 100.
void Game::adjustSatisfaction(int delta)
{
    satisfaction = std::clamp(satisfaction + static_cast<float>(delta), 0.0f, 120.0f);
}

void Game::pickLittering() { adjustSatisfaction(5); }

void Game::nextTrain()
{
    engine::log("nextTrain");
    // Time beyond the planned departure is delay: with 60 to arrive and 30 to wait, a cycle of 97
    // s adds 7. A train sent early adds nothing and does not make up for earlier delay.
    const float over =
        (runningTime - cycleStart) - (static_cast<float>(trainComing) + static_cast<float>(trainWaiting));
    if (over > 0) totalDelay += over;
    trainIndex += 1;
    if (trainIndex >= totalRound)
        endGame();
    else
        startNextCycle();
}

void Game::endGame()
{
    // quitGame clears the emblems and coins, so it has to run before they are worked out below.
    quitGame();
    const int earned = percent();
    static const char* const rules[] = {"emblem3", "emblem2", "emblem1"};
    // The rules are tried from the highest down and the first one met wins, so i = 0 gives 3
    // emblems and i = 2 gives 1. If none is met, both results stay 0.
    for (int i = 0; i < 3; ++i) {
        const EmblemRule rule = EmblemRule::parse(stationSettings->valueForKey(rules[i])->getText());
        if (rule.isMetBy(earned, satisfaction, totalDelay)) {
            emblems = 3 - i;
            rewardCoins = rule.coins;
            break;
        }
    }
    // The passengers carried are added to the stored totals just when the game earned an emblem.
    if (emblems > 0) {
        engine::UserDefaults* store = engine::UserDefaults::getInstance();
        for (int i = 0; i < typeSlots; ++i) {
            if (carriedByType[i] <= 0) continue;
            const std::string key = SaveKey::format(SaveKey::passengerTakeTime, i);
            const int total = store->getIntegerForKey(key, 0) + carriedByType[i];
            store->setIntegerForKey(key, total);
            engine::log("passenger count %d %d %d", i, carriedByType[i], total);
        }
        SaveStore::flushSaveData();
    }
    if (screen) screen->showResult();
}

void Game::startNextCycle()
{
    engine::log("next train init");
    // Times within a cycle are measured from here, so the next spawn and satisfaction times go
    // back to 0 with it. Left at the old values they would hold both ticks back until the clock
    // caught up.
    cycleStart = runningTime;
    wavesMade = 0;
    nextSpawnTime = 0;
    nextSatisfactionTime = 0;
    trainState = trainWaitingForTrain;
    rushSpawned = arrivalChimeStarted = arrivalAnnounced = false;
    for (int c = 0; c < maxCars; ++c) {
        badPeak[c] = 0;
        doorGuard[c][0] = doorGuard[c][1] = 0;
        doorLoad[c][0] = doorLoad[c][1] = 0;
    }
    // Only a keeper standing idle goes home; one still appearing or a called
    // staff member at work would jump away from its passenger.
    for (engine::Ref* member : staffMembers->toVector()) {
        Staff* staff = static_cast<Staff*>(member);
        if (staff->state == Staff::stateStanding) staff->noBlock();
    }
    if (screen) screen->trainLeaving();
}

void Game::playSound(engine::Node*, engine::Ref* data)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Stops the sound started by the previous call, so that two announcements do not overlap.
    if (announcementId > 0) audio->stopEffect(static_cast<engine::AudioEngine::EffectId>(announcementId));
    const engine::String* sound = dynamic_cast<engine::String*>(data);
    const std::string name = sound ? sound->getText() : std::string();
    engine::log("play sound %s", name.c_str());
    announcementId = static_cast<int>(audio->playEffect(name));
}

void Game::quitGame()
{
    if (screen) screen->gamePause();
    // This state makes updateGame and the screen's update return at once, so the model stands
    // still from here on.
    trainState = trainGameOver;
    if (layer && screen) {
        layer->unscheduleUpdate();
        layer->stopAllActions();
    }
    // A game left before its end is worth nothing. endGame fills in both values after this call.
    emblems = 0;
    rewardCoins = 0;
    for (engine::Ref* member : passengers->toVector()) static_cast<Actor*>(member)->removeActions();
    for (engine::Ref* member : staffMembers->toVector()) static_cast<Actor*>(member)->removeActions();
}
