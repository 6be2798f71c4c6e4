/*
 * Runs a staff member's visit as a chain of timed stages: it appears, works for a time set by its
 * level, raises satisfaction, releases the passenger and leaves. Handler 1 follows this path,
 * while other handlers appear and then stand, and those with handler 0 can be told to guard a
 * door. Stages that queue actions first stop the ones under the same tag, so a new stage replaces
 * the old one. setup has to come after the staff member is added to the tree, because it looks
 * there for the screen and the game.
 */
#include "game/Staff.h"

#include <cmath>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Array.h"
#include "base/Assert.h"
#include "base/Format.h"
#include "data/StaffData.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "game/Passenger.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"

namespace {

// The busy dots over a working staff member, built once.
engine::Animation* busyAnimation()
{
    // Collects icon_dot1.png, icon_dot2.png and so on up to the first missing number, so a gap
    // ends the animation early. When there are no frames nothing is cached, and the next call
    // searches again.
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (engine::Animation* cached = cache->getAnimation("icon_dot.png")) return cached;
    std::vector<engine::SpriteFrame*> frames;
    for (int n = 1;; ++n) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(engine::formatText("icon_dot%d.png", n));
        if (!frame) break;
        frames.push_back(frame);
    }
    if (frames.empty()) return nullptr;
    engine::Animation* animation = engine::Animation::create(frames, 0.2f);
    cache->addAnimation(animation, "icon_dot.png");
    return animation;
}

}  // namespace

Staff* Staff::spriteWithPosition(engine::Vec2 point, const std::string& kind, const std::string& colour,
                                 int handler, int staffIndex)
{
    return engine::createObject<Staff>(point, kind, colour, handler, staffIndex);
}

// Starts from the first "appear" frame: kind "1" with colour "g" gives staff1g_appear_1.png. A
// missing frame makes creation fail, which callers see as null.
bool Staff::init(engine::Vec2 point, const std::string& kind, const std::string& colourLetter, int handlerKind,
                 int slot)
{
    const std::string name = engine::Sprite::resolveFrameName(
        engine::formatText("staff%s%s_%s_1.png", kind.c_str(), colourLetter.c_str(), "appear"));
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    ENGINE_ASSERT(frame, "Invalid spriteFrameName: %s", name.c_str());
    if (!frame || !engine::Sprite::init(frame)) return false;
    setAnchorPoint({0.5f, 0});
    setPosition(point);
    typeName = kind;
    colour = colourLetter;
    handler = handlerKind;
    staffIndex = slot;
    actorKind = 1;
    return true;
}

void Staff::setup(bool isFlipped, Actor* passenger, int door)
{
    addOverlay("appear");
    flipped = isFlipped;
    // Kept so that noBlock can bring a guard back to where it first stood.
    homeX = static_cast<int>(std::trunc(getPosition().x));
    doorIndex = door;
    state = stateNew;
    // Expects the parent to be a layer directly under the GameView. Anything else leaves screen
    // and game null, which the later stages test for.
    screen = getParent() ? dynamic_cast<GameView*>(getParent()->getParent()) : nullptr;
    game = screen ? screen->getGame() : nullptr;
    actorKind = 1;
    target = dynamic_cast<Passenger*>(passenger);
    appear();
}

void Staff::appear()
{
    stopActionByTag(moveTag);
    state = stateAppearing;
    // The animation's own length is used as the delay, so the next stage starts as the appearing
    // ends.
    const float seconds = animation("appear");
    engine::IntervalAction* next = handler == 1 ? engine::CallFunc::create(this, engine::selector(&Staff::process))
                                                : engine::CallFunc::create(this, engine::selector(&Staff::stop));
    runAction(engine::Sequence::create({engine::DelayTime::create(seconds), next}))->setTag(moveTag);
}

void Staff::stop()
{
    stopActionByTag(moveTag);
    animation("stay");
    state = stateStanding;
}

// Seconds of work: levels 2, 3 and 4 take 2, 1 and 0, and any other level, including 0 for missing
// staff data, takes 3.
float Staff::workingTime(int level)
{
    switch (level) {
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return 0;
    default:
        return 3;
    }
}

void Staff::process()
{
    stopActionByTag(moveTag);
    animation("process");
    state = stateWorking;
    const StaffData* slot =
        game && game->getStaffList()
            ? game->getStaffList()->objectAtIndex<StaffData>(static_cast<std::size_t>(staffIndex))
            : nullptr;
    runAction(engine::Sequence::create({engine::DelayTime::create(workingTime(slot ? slot->level : 0)),
                                        engine::CallFunc::create(this, engine::selector(&Staff::vanish))}))
        ->setTag(moveTag);
    // The work and its end are already queued, so returning here or below only leaves out the
    // dots.
    if (getChildByTag(iconTag)) return;
    engine::Sprite* dots = engine::Sprite::createWithSpriteFrameName("icon_dot1.png");
    if (!dots) return;
    dots->setAnchorPoint({0, 0});
    dots->setScaleX(-1);
    const engine::Size size = getContentSize();
    dots->setPosition(size.width * 2 / 5, size.height / 2);
    addChild(dots, 1, iconTag);
    if (engine::Animation* busy = busyAnimation())
        dots->runAction(engine::RepeatForever::create(engine::Animate::create(busy)));
}

void Staff::vanish()
{
    engine::AudioEngine::getInstance()->playEffect("clean.mp3");
    stopActionByTag(moveTag);
    // Without the limit: the next adjustment brings it back to 120.
    if (game) game->satisfaction += 20;
    removeChildByTag(iconTag, true);
    // Non-zero only for a passenger whose type leaves with staff. It is a time per step, as in
    // Passenger::move.
    const float speed = target ? target->isLeave() : 0;
    engine::IntervalAction* leaving = nullptr;
    if (speed != 0) {
        animation("walk");
        state = stateLeaving;
        setScaleX(target->getPosition().x > getPosition().x ? -1 : 1);
        const engine::Vec2 at = getPosition();
        // Walks straight down to two passenger heights below the bottom edge. The time matches the
        // passenger's own pace: with H 320 a step is 10, so 200 units at 0.5 take 10 seconds.
        const engine::Vec2 to(at.x, -2 * target->getBoundingBox().size.height);
        const float step = game ? game->getLayoutSize().height / 32 : 0;
        const float dist = std::abs(at.y - to.y);
        leaving = engine::MoveTo::create(step > 0 ? speed * dist / step : 0, to);
    } else {
        const float seconds = animation("vanish");
        state = stateLeaving;
        leaving = engine::DelayTime::create(seconds);
    }
    // The staff icon becomes free only once the staff member has gone, and it is released before
    // remove takes the node away.
    runAction(engine::Sequence::create({leaving, engine::CallFunc::create(this, engine::selector(&Staff::releaseQuota)),
                                        engine::CallFunc::create(this, engine::selector(&Actor::remove))}))
        ->setTag(moveTag);
    // The passenger is let go as the staff member starts to leave, not after, so the two walk away
    // together.
    if (target) target->callbackFromStaff();
}

// Slot 0 has no icon, and slot 1 uses icon 0. Only a fully opaque icon is switched off, so one
// that is faded or already free is left as it is.
void Staff::releaseIcon(GameView* view, int slot)
{
    if (slot == 0 || !view) return;
    engine::Sprite* icon = view->getStaffIcon(slot - 1);
    if (!icon || icon->getOpacity() != 255) return;
    icon->setOpacity(0);
    if (engine::Node* caption = icon->getChildByTag(2)) caption->setOpacity(0);
}

void Staff::releaseQuota() { releaseIcon(screen, staffIndex); }

// Takes up guard at a door only when nobody is alighting there, no guard is posted and no bad
// passenger holds it. A doorIndex of 3 means car 1, door 1. When any test fails, pose and position
// stay unchanged.
void Staff::block()
{
    if (!game) return;
    const int car = doorIndex / 2;
    const int door = doorIndex - 2 * car;
    if (car < 0 || car >= game->getCarCount() || door < 0 || door > 1 || handler != 0) return;
    if (game->alightingCount[car][door] != 0 || game->doorGuard[car][door] != 0) return;
    if (const Passenger* holder = game->doorway[car][door]; holder && holder->bad) return;
    animation("block");
    game->doorGuard[car][door] = 2;
    setPosition(game->doorX(doorIndex), 850 * game->getScale());
}

// Returns to the starting x and the platform height. The doorGuard entry that block wrote is not
// changed here.
void Staff::noBlock()
{
    animation("stay");
    setPosition(static_cast<float>(homeX), 800 * (game ? game->getScale() : 0));
}

void Staff::unFocus() {}
