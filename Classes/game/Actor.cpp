/*
 * Plays an actor's frame loops and takes the actor out of play. Frames are found by names built
 * from prefix, type, colour, action and flip; the animation made of them goes into the shared
 * cache, so actors that look alike use one object. The actor and its overlay each run that loop
 * under the same tag, which lets the next animation() call stop it without touching the steps of a
 * walk. The way out is remove(), which cuts the links to children, model and parent in turn.
 */
#include "game/Actor.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/RepeatForever.h"
#include "base/Dictionary.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/String.h"
#include "game/Game.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "scene/SpriteFrame.h"

namespace {

int addressNumber(const void* pointer) { return static_cast<int>(reinterpret_cast<std::intptr_t>(pointer)); }

bool isLoopedBackAndForth(const std::string& action)
{
    return action == "walk" || action == "walkbad" || action == "stay" || action == "staybad";
}

}  // namespace

Actor::~Actor()
{
    engine::releaseAndClear(typeData);
    engine::log("release actor end %d", addressNumber(this));
}

const char* Actor::framePrefix() const { return actorKind == 1 ? "staff" : ""; }

const char* Actor::frameSuffix() const { return flipped ? "-flip" : ""; }

// Flipped staff "1" of colour "b" gives "staff1b_walk_2-flip.png" for walk frame 2; a passenger of
// type "7" gives "7_walk_2.png".
std::string Actor::frameName(const std::string& action, int number) const
{
    return engine::formatText("%s%s%s_%s_%d%s.png", framePrefix(), typeName.c_str(), colour.c_str(), action.c_str(),
                          number, frameSuffix());
}

float Actor::frameTime(const std::string& action) const
{
    if (actorKind == 1 || !typeData) return 0.1f;
    // "staybad" and other action names share the stay timing.
    const char* key = action == "walk"      ? "walkFrameIntTime"
                      : action == "walkbad" ? "walkbadFrameIntTime"
                                            : "stayFrameIntTime";
    const float seconds = typeData->valueForKey(key)->floatValue();
    // A timing that is no number would spoil every frame of the loop.
    return std::isfinite(seconds) ? seconds : 0.1f;
}

void Actor::addOverlay(const std::string& action)
{
    overlay = engine::Sprite::createWithSpriteFrameName(frameName(action, 1));
    // A missing frame has raised the engine's assertion; the actor goes on
    // without its highlight.
    if (!overlay) return;
    overlay->setAnchorPoint({0, 0});
    overlay->setPosition(0, 0);
    addChild(overlay);
}

// The old loop stops before the new frames are looked up, so an action without frames leaves the
// actor with no loop.
float Actor::animation(const char* action)
{
    stopActionByTag(animationTag);
    if (overlay) overlay->stopActionByTag(animationTag);

    const std::string name = engine::formatText("%s%s%s_%s%s", framePrefix(), typeName.c_str(), colour.c_str(), action,
                                            frameSuffix());
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    engine::Animation* built = cache->getAnimation(name);
    if (!built) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        std::vector<engine::SpriteFrame*> found;
        auto collect = [&](const std::string& from) {
            for (int n = 1;; ++n) {
                // Frames count from 1 and the first missing number ends the run, so the numbering
                // must have no gaps.
                engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName(from, n));
                if (!frame) break;
                found.push_back(frame);
            }
        };
        collect(action);
        const std::string requested = action;
        if (found.empty() && requested == "walkbad") collect("walk");
        // Three frames play as 1, 2, 3, 3, 2, 1, so the returned length covers six frames: 0.6 s
        // at 0.1 s each.
        if (isLoopedBackAndForth(requested)) {
            // Back down under the requested name: a "walkbad" borrowed from
            // "walk" finds nothing here and stays forward only.
            for (int n = static_cast<int>(found.size()); n >= 1; --n) {
                engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName(requested, n));
                if (frame) found.push_back(frame);
            }
        }
        // Without frames there is nothing to loop; not caching it lets a
        // later atlas provide them.
        if (found.empty()) return 0;
        // The timing follows the requested action, so borrowed "walk" frames run at the "walkbad"
        // pace and are cached under that name.
        built = engine::Animation::create(found, frameTime(requested));
        cache->addAnimation(built, name);
    }

    engine::Action* loop = runAction(engine::RepeatForever::create(engine::Animate::create(built)));
    loop->setTag(animationTag);
    if (overlay) {
        // A running action has one target, so the overlay gets its own action around the shared
        // animation.
        engine::Action* overlayLoop = overlay->runAction(engine::RepeatForever::create(engine::Animate::create(built)));
        overlayLoop->setTag(animationTag);
    }
    return built->getDuration();
}

void Actor::removeActions()
{
    stopAllActions();
    if (overlay) overlay->stopAllActions();
}

void Actor::remove()
{
    // The model's set may hold the last reference.
    retain();
    removeActions();
    // The overlay is one of the children: it goes with them.
    removeAllChildren(true);
    overlay = nullptr;
    engine::releaseAndClear(typeData);
    engine::log("release actor begin %d", addressNumber(this));
    // With the pointer cleared next, a second remove() does not reach the model again.
    if (game) game->removeActor(this);
    game = nullptr;
    removeFromParent(true);
    // This may destroy the actor, so nothing after it may touch a member.
    release();
}

bool Actor::intersectRect(const engine::Rect& rect) const { return getBoundingBox().intersectsRect(rect); }
