// Passenger set-up and reactions: creation from its type, misbehaviour and
// its icon, queue jumping, queue changes, staff calls and their end, bylaw
// notices, litter and the touch highlight. Movement is in PassengerMove.cpp.
#include "game/Passenger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actions/Ease.h"
#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "base/Assert.h"
#include "base/Dictionary.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "base/RandomSource.h"
#include "base/String.h"
#include "base/UserDefaults.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "game/Staff.h"
#include "input/Touch.h"
#include "resources/SpriteFrameCache.h"

namespace {

// A missing game, settings bundle, "passenger" table or type name all come out as null, so init
// has a single case to test.
engine::Dictionary* typeEntry(const Game* game, const std::string& typeName)
{
    engine::Dictionary* types = game && game->getSettings()
                                    ? game->getSettings()->objectForKey<engine::Dictionary>("passenger")
                                    : nullptr;
    return types ? types->objectForKey<engine::Dictionary>(typeName) : nullptr;
}

}  // namespace

Passenger* Passenger::spriteWithPosition(engine::Vec2 point, const std::string& typeName, Game* game,
                                         bool allowBad)
{
    return engine::createObject<Passenger>(point, typeName, game, allowBad);
}

// Fails when the type or its first frame is missing. The name, game and type data are stored only
// after the frame is found, and the type is deep-copied, so later typeInt and typeFloat reads use
// the passenger's own copy.
bool Passenger::init(engine::Vec2 point, const std::string& name, Game* owner, bool allowBad)
{
    engine::Dictionary* type = typeEntry(owner, name);
    if (!type) {
        engine::log("Passenger: no passenger type \"%s\" in the settings bundle", name.c_str());
        return false;
    }
    mode = type->valueForKey("mode")->intValue();
    std::string action = "walk";
    // A type with initBad 1 starts bad only when the caller allows it. Otherwise it drops the mode
    // from the bundle, becomes a normal passenger and uses the "walk" picture.
    if (type->valueForKey("initBad")->intValue() == 1) {
        if (allowBad) {
            bad = startedBad = true;
            action = "walkbad";
        } else {
            mode = modeNormal;
        }
    }
    const std::string frameName =
        engine::Sprite::resolveFrameName(engine::formatText("%s_%s_1.png", name.c_str(), action.c_str()));
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    ENGINE_ASSERT(frame, "Invalid spriteFrameName: %s", frameName.c_str());
    if (!frame || !engine::Sprite::init(frame)) return false;
    setAnchorPoint({0.5f, 0});
    setPosition(point);
    typeName = name;
    screen = owner->getScreen();
    game = owner;
    colour = "";
    typeData = engine::retained(type->deepCopy());
    return true;
}

int Passenger::typeNumber() const { return engine::String::toInt(typeName); }

int Passenger::typeInt(const char* key) const { return typeData ? typeData->valueForKey(key)->intValue() : 0; }

// A NaN or infinite bundle value becomes 0, so it cannot spread into the step times computed from
// it.
float Passenger::typeFloat(const char* key) const
{
    const float value = typeData ? typeData->valueForKey(key)->floatValue() : 0;
    return std::isfinite(value) ? value : 0;
}

// Any negative number means "keep the mode init chose", so modeReleasing (-1) cannot be set this
// way.
void Passenger::setup() { setup(-1); }

// Runs after init and puts the passenger in motion. The order matters: alighting and free
// passengers lose their bad flag before the animation is picked, and badIcon is chosen before
// setBad(bad) builds the icon from it. That call also clears mayJump again for a bad passenger.
void Passenger::setup(int newMode)
{
    if (!game) return;
    if (newMode >= 0) mode = newMode;
    dealtWith = false;
    mayJump = false;
    if (isAlightingOrFree(mode)) {
        setBad(false);
        dealtWith = true;
    }
    const char* action = bad ? "walkbad" : "walk";
    const int icon = typeInt("badIcon");
    badIcon = icon == 1 ? "icon_redqm.png" : icon == 2 ? "icon_wave.png" : "icon_badbehavior.png";
    mayJump = typeInt("qJumping") == 1;
    // A type that normally starts bad but was created well-behaved counts as already dealt with.
    if (!bad && typeInt("initBad") == 1) dealtWith = true;
    hasBehavior = typeData && !typeData->valueForKey("behavior")->getText().empty();
    addOverlay(action);
    state = mode == modeAlight ? stateWaitingToAlight : stateIdle;
    actorKind = 0;
    settled = false;
    setBad(bad);
    savedDelay = 0;
    if (isAlightingOrFree(mode)) settled = true;

    const float W = game->getLayoutSize().width;
    // Spreads passengers sideways around their queue. With W 480 the span is 20 and the base 10,
    // so the offset runs from 10 down to -9. A width under 24 gives span 0, and the test then
    // avoids a modulo by zero.
    const std::uint32_t r = engine::RandomSource::getInstance()->nextUint32();
    const int span = static_cast<int>(W / 24);
    xOffset = static_cast<int>(W / 48 - (span > 0 ? static_cast<float>(r % static_cast<std::uint32_t>(span)) : 0));

    queueNo = !isFree(mode) ? game->getNearlyQueueNo(getPosition()) : 0;

    // A rusher first waits out the door-closing delay plus 3 seconds, and stop then chains into
    // rush. An alighting passenger gets no action here and stays where it is until told to move.
    if (mode == modeRush)
        stop(static_cast<float>(game->getDoorClosingDelay()) + 3);
    else if (mode != modeAlight)
        move();
}

// Keeps the flag and the icon in step. Turning bad also withdraws the permission to jump the
// queue, and turning good again does not give it back.
void Passenger::setBad(bool isBad)
{
    bad = isBad;
    if (!isBad) {
        removeChildByTag(iconTag, true);
        return;
    }
    mayJump = false;
    // Repeated calls keep the icon already shown, so its endless bobbing is not started twice.
    if (getChildByTag(iconTag)) return;
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(badIcon.empty() ? "icon_badbehavior.png" : badIcon);
    if (!icon) return;
    icon->setAnchorPoint({0, 0});
    const engine::Size size = getContentSize();
    icon->setPosition(size.width * 3 / 5, size.height / 2);
    addChild(icon, 1, iconTag);
    const float s = game ? game->getScale() : 1;
    engine::IntervalAction* up = engine::Ease::create(engine::MoveBy::create(0.2f, {0, 20 * s}), engine::Easing::sineIn);
    icon->runAction(engine::RepeatForever::create(engine::Sequence::create({up, up->reverse()})));
}

// Leaves the queue and claims the doorway it serves: queue 6 gives car 1, door (6 % 4) / 2 = 1.
// The bad flag is not set here; stop does that when the jumper first comes to rest.
void Passenger::setQJumping()
{
    if (!game) return;
    mode = modeJump;
    dealtWith = true;
    settled = true;
    mayJump = false;
    game->removeFromQueue(queueNo, this);
    const int c = queueNo / 4;
    if (c >= 0 && c < game->getCarCount()) game->doorway[c][(queueNo % 4) / 2] = this;
}

// Searches every door, not just the one of queueNo. The holder is a reference into the model's
// array, so assigning null empties the slot itself. doorLoad is left alone.
void Passenger::leaveDoorways()
{
    if (!game) return;
    for (int c = 0; c < game->getCarCount(); ++c) {
        for (Passenger*& holder : game->doorway[c]) {
            if (holder == this) holder = nullptr;
        }
    }
}

// Moves one queue to the side. Passengers inside the train, gone with it or holding a doorway stay
// put. With two cars the queues are 0 to 7, so a step right from 7 gives 8 and is refused.
void Passenger::changeQueue(bool toLeft)
{
    if (!game || state == stateInTrain || state == stateGone) return;
    for (int c = 0; c < Game::maxCars; ++c) {
        if (game->doorway[c][0] == this || game->doorway[c][1] == this) return;
    }
    settled = true;
    const int next = queueNo + (toLeft ? -1 : 1);
    game->removeFromQueue(queueNo, this);
    // Past the first or last queue of the stage it keeps its number and
    // rejoins that queue when its current step ends.
    if (next < 0 || next >= 4 * game->getCarCount()) return;
    queueNo = next;
    // The old step chain must end before move starts another, or two chains would drive the same
    // passenger.
    stopActionByTag(moveTag);
    move();
}

// Halts the passenger and sends a staff member to it. Its own chain is stopped here, so it stands
// until callbackFromStaff calls move, or until the fallback below does when nobody can come.
void Passenger::callStaff(int slot)
{
    if (!game || state == stateWithStaff) return;
    mayJump = false;
    stopActionByTag(moveTag);
    // The pose depends on the old mode and state, so it is picked before both are overwritten
    // below.
    animation(bad && mode == modeJump ? "block" : bad && state != stateHurt ? "staybad" : "stay");
    if (state == stateHurt || mode == modeRush) {
        leaveDoorways();
        mode = modeNormal;
        engine::log("back to mode 0 %d", queueNo);
    }
    state = stateWithStaff;
    const float W = game->getLayoutSize().width;
    const engine::Vec2 at = getPosition();
    // Compares with the middle of its own car, and staff stand on the side toward that middle.
    // With W 480 and car 1 the middle is 720: a passenger at 800 counts as right, and the staff
    // member appears at 760.
    const bool isRight = at.x > W / 2 + static_cast<float>(car()) * W;
    setScaleX(isRight ? 1 : -1);
    const engine::Vec2 place(at.x + (isRight ? -W / 12 : W / 12), at.y);

    const bool isAssist = mode == modeAssist && slot == 0;
    const std::string colourLetter =
        isAssist ? game->getAssistColour()
                 : (static_cast<float>(std::rand()) / 2147483648.0f > 0.5f ? "g" : "b");
    Staff* staff = Staff::spriteWithPosition(place, isAssist ? "2" : "1", colourLetter, 1, slot);
    engine::Node* platform = screen ? screen->getPlatformLayer() : getParent();
    if (!staff || !platform) {
        // Nobody can come: the passenger carries on and the staff icon the
        // screen lit for it is free again.
        Staff::releaseIcon(screen, slot);
        state = stateIdle;
        move();
        return;
    }
    // The staff member must be in the tree before its setup, which finds the screen and the game
    // through its parent's parent.
    platform->addChild(staff);
    game->getStaffMembers()->addObject(staff);
    staff->setup(isRight, this, 0);
}

// Staff::vanish reads this: a non-zero value makes the staff member walk off at that pace, while 0
// makes it disappear on the spot.
float Passenger::isLeave() const { return typeInt("leave") == 1 ? typeFloat("walkbadSpeed") : 0; }

// Called by Staff::vanish once the work is done. A type that leaves with staff walks off the
// platform, a queue-jumper becomes a normal passenger again, and anyone else just turns good. All
// three end in move, which restarts the chain callStaff stopped.
void Passenger::callbackFromStaff()
{
    if (!game) return;
    if (typeInt("leave") == 1) {
        removeChildByTag(iconTag, true);
        // It may hold a doorway (walking to the door, or just admitted at the
        // head of its queue): free every one it holds and give the admission
        // back before it walks away, or that door admits nobody again.
        game->removeFromQueue(queueNo, this);
        for (int c = 0; c < Game::maxCars; ++c) {
            for (int d = 0; d < 2; ++d) {
                if (game->doorway[c][d] != this) continue;
                game->doorway[c][d] = nullptr;
                // A jumper took its doorway in setQJumping without adding to doorLoad, so it has
                // nothing to give back. The lower bound keeps the count from going negative.
                if (mode != modeJump) game->doorLoad[c][d] = std::max(0, game->doorLoad[c][d] - 1);
            }
        }
        mode = modeLeave;
        mayJump = false;
    } else if (mode == modeJump) {
        mode = modeNormal;
        setBad(false);
        leaveDoorways();
    } else {
        setBad(false);
        dealtWith = true;
        mayJump = false;
    }
    move();
}

// True only the first time for each pair of passenger type and line: the stored 1 makes later
// calls return false. The flag is flushed to the save at once, before the caller shows anything.
bool Passenger::showBehavior()
{
    if (!hasBehavior || !game) return false;
    const std::string key = SaveKey::format(SaveKey::passengerBadNotice, typeNumber(), game->getLineId());
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    const int stored = store->getIntegerForKey(key, 0);
    engine::log("check bd notice %d %s", stored, key.c_str());
    if (stored == 1) return false;
    store->setIntegerForKey(key, 1);
    SaveStore::flushSaveData();
    return true;
}

void Passenger::throwLittering()
{
    if (screen) screen->addLittering(this);
}

// A null touch still lights the overlay and stores 0, the value unTouch goes back to.
void Passenger::setFocus(engine::Touch* touch)
{
    touchId = touch ? static_cast<int>(touch->getId()) : 0;
    if (overlay) overlay->setBlendAdditive(true);
}

void Passenger::unTouch()
{
    if (overlay) overlay->setBlendAdditive(false);
    touchId = 0;
}

void Passenger::unFocus() { unTouch(); }
