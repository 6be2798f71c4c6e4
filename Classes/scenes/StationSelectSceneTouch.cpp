// StationSelectScene: flying the map to a route, dragging and pinching it.
#include <cmath>

#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/MoveBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "data/StationData.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/StationSelectScene.h"
#include "ui/DesignScale.h"

namespace {

constexpr float pinchDistance = 20;


// Cuts the fraction off towards zero: 214 units at s = 1.5 give 321, and -100 at s = 1.333 gives
// -133.
float limit(float units, float s) { return std::trunc(units * s); }

}  // namespace

// Any scale below 1 counts as small, also midway through a zoom. At s = 1 a wanted (600, 0)
// becomes (375, 30) on the small map and (500, 0) on the full-size one.
engine::Vec2 StationSelectScene::clampMapPosition(engine::Vec2 wanted, float mapScaleX, float s)
{
    const bool isSmall = mapScaleX < 1;
    engine::Vec2 p = wanted;
    if (p.y < limit(isSmall ? 30 : -100, s)) p.y = limit(isSmall ? 30 : -100, s);
    if (p.y > limit(isSmall ? 150 : 190, s)) p.y = limit(isSmall ? 150 : 190, s);
    if (p.x < limit(isSmall ? 214 : 10, s)) p.x = limit(isSmall ? 214 : 10, s);
    if (p.x > limit(isSmall ? 375 : 500, s)) p.x = limit(isSmall ? 375 : 500, s);
    return p;
}

// Needs the bubble to exist. The map is first put back to a fixed place at small scale, so the
// route's positionX and positionY are offsets from there and not from wherever a drag left it. On
// a window 800 wide at s = 1.5 it starts at x = 475, and a positionX of -20 brings it to 445.
void StationSelectScene::locateStation(StationData* route)
{
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float s = designScale();
    locating = true;
    // Actions left from an earlier choice would otherwise run on together with the new ones.
    bubble->stopAllActions();
    bubble->setOpacity(0);
    if (bubbleText) {
        bubbleText->stopAllActions();
        bubbleText->setOpacity(0);
    }
    bubble->setPosition(window.width / 2, window.height / 2 + 60 * s);
    map->stopAllActions();
    map->setPosition(window.width / 2 + 50 * s, window.height / 2 - 20 * s);
    map->setScale(smallScale);
    map->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(0.5f, 1.0f), engine::MoveBy::create(0.5f, {route->positionX * s, route->positionY * s})}));
    // Waits out the map's half second, then fades in and drops from 60 to 20 units above the
    // window's middle.
    bubble->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::FadeTo::create(0.1f, 255),
                                                engine::MoveBy::create(0.1f, {0, -40 * s})}));
    if (bubbleText) {
        bubbleText->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::FadeTo::create(0.1f, 255)}));
    }
    // The flight and the drop take 0.5 + 0.1 + 0.1 = 0.7 s, so dragging comes back just after they
    // end.
    scheduleOnce(engine::selector(&StationSelectScene::endLocation), 0.8f);
}

void StationSelectScene::endLocation(float) { locating = false; }

// Notes where a gesture starts; touchesMoved measures against these points. Touches during a
// flight are ignored, so mapStart is not taken from a moving map.
void StationSelectScene::touchesBegan(const std::vector<engine::Touch*>& touches)
{
    if (locating) return;
    if (touches.size() == 1 && trackedTouchId == 0) {
        trackedTouchId = touches[0]->getId();
        touchStart1 = touches[0]->getLocation();
        mapStart = map->getPosition();
        if (bubble) bubbleOffset = bubble->getPosition() - mapStart;
        touchMode = 1;
    }
    if (touches.size() == 2) {
        touchStart1 = touches[0]->getLocation();
        touchStart2 = touches[1]->getLocation();
        touchMode = 2;
    }
}

void StationSelectScene::touchesMoved(const std::vector<engine::Touch*>& touches)
{
    if (locating) return;
    if (touches.size() == 2) {
        const float before = touchStart1.distance(touchStart2);
        const float now = touches[0]->getLocation().distance(touches[1]->getLocation());
        auto hideBubble = [this] {
            if (!bubble) return;
            if (bubbleText) bubbleText->setOpacity(0);
            bubble->setOpacity(0);
        };
        // While a zoom runs the scale is neither, so a pinch then does nothing.
        if (before - now > pinchDistance && map->getScaleX() == 1.0f) {
            hideBubble();
            map->stopAllActions();
            map->runAction(engine::ScaleTo::create(0.2f, smallScale));
        } else if (now - before > pinchDistance && map->getScaleX() == smallScale) {
            map->stopAllActions();
            hideBubble();
            map->runAction(engine::ScaleTo::create(0.2f, 1.0f));
        }
        return;
    }
    if (touchMode != 1 || touches.size() != 1 || touches[0]->getId() != trackedTouchId) return;
    const engine::Vec2 p = touches[0]->getLocation();
    if (listPanel->getBoundingBox().containsPoint(p)) return;
    // Counted from the start of the drag, not from the last move: a finger that overshoots a limit
    // and comes back finds the map under it again. The bubble follows the limited position.
    map->setPosition(clampMapPosition(mapStart + (p - touchStart1), map->getScaleX(), designScale()));
    if (bubble) bubble->setPosition(map->getPosition() + bubbleOffset);
}

// Any finger that lifts ends the gesture; one still down moves nothing until a new touch begins.
void StationSelectScene::touchesEnded(const std::vector<engine::Touch*>&)
{
    touchMode = 0;
    trackedTouchId = 0;
}

void StationSelectScene::touchesCancelled(const std::vector<engine::Touch*>& touches) { touchesEnded(touches); }
