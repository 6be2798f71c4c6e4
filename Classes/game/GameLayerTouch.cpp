// Touches and buttons of the game screen: car buttons and swipes that change
// the car on screen, dragging passengers to another queue, calling staff to a
// misbehaving passenger, picking up litter, the close-door and pause buttons.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Ease.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "base/String.h"
#include "game/Game.h"
#include "game/GameExits.h"
#include "game/GameLayer.h"
#include "game/Passenger.h"
#include "input/Touch.h"
#include "scene/Sprite.h"

using namespace engine;

// One passenger a touch may pick, with its distance from the passenger's slot.
struct TouchCandidate {
    Passenger* passenger;
    Touch* touch;
    // Lower wins. It starts as a distance and is cut to a thousandth for a bad passenger: one 200
    // away scores 0.2 and comes before a well-behaved one at distance 1.
    float key;
};

namespace {

// Differs from the tag of the endless shake that iconFlashOn starts, so stopping a bounce by tag
// leaves the shake running.
constexpr int bounceTag = 7;

int touchIdOf(const Touch* touch)
{
    return static_cast<int>(touch->getId());
}

void click(const char* sound)
{
    AudioEngine::getInstance()->playEffect(sound);
}

// Trims the empty edges of the picture: the middle half of its width, and 70% of its height
// starting 10% up. A 100 by 200 box at the origin is touchable from x 25 to 75 and y 20 to 160.
Rect hitBox(const Passenger* passenger)
{
    const Rect box = passenger->getBoundingBox();
    return {box.origin.x + 0.25f * box.size.width, box.origin.y + 0.1f * box.size.height,
            0.5f * box.size.width, 0.7f * box.size.height};
}

// touchesMoved and endTouch both ask this, so a drag arrow is shown under the same rule by which
// the queue change is later accepted.
bool isMovable(const Passenger* passenger)
{
    return passenger->state != Passenger::stateRushing && passenger->state != Passenger::stateInTrain &&
           passenger->state != Passenger::stateGone;
}

}  // namespace

Vec2 GameLayer::platformPoint(Vec2 windowPoint) const
{
    // The platform layer's own place holds the car on screen and the margin
    // of a window wider than 16:9, also while it scrolls.
    return platformLayer->convertToNodeSpace(windowPoint);
}

void GameLayer::setCarButtonsAdditive(bool additive)
{
    for (int i = 0; i < carButtonCount; ++i)
        if (Sprite* button = buttonAt(i)) button->setBlendAdditive(additive);
}

// The growing action from beginTouch may still be running and would fight over the scale, so it is
// stopped first.
void GameLayer::springBack(Sprite* button)
{
    button->stopAllActions();
    button->runAction(Ease::create(ScaleTo::create(0.5f, 1), Easing::elasticOut, 0.3f));
}

void GameLayer::removeDragArrow(int touchId)
{
    // Walks the list from toVector because the body removes arrows from dragArrows itself.
    for (Ref* object : dragArrows->toVector()) {
        auto* arrow = static_cast<Sprite*>(object);
        if (drawingTouch(arrow) != touchId) continue;
        arrow->removeAllChildren(true);
        arrow->removeFromParent(true);
        dragArrows->removeObject(arrow);
    }
}

// Works in two passes so that several fingers landing together are matched fairly. Buttons, litter
// and icons are settled at once in beginTouch; passengers are only collected, then handed out by
// lowest key, one per finger and one finger per passenger. With keys B-P1 5, B-P2 8, A-P1 10 and
// A-P2 20, finger B takes P1, the next two pairs are skipped, and A gets P2.
void GameLayer::touchesBegan(const std::vector<Touch*>& touches)
{
    clearHighlight();
    std::vector<TouchCandidate> candidates;
    for (Touch* touch : touches) beginTouch(touch, candidates);
    // Ascending keys; equal keys keep the order they came in.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TouchCandidate& a, const TouchCandidate& b) { return a.key < b.key; });
    std::set<const Touch*> spent;
    for (const TouchCandidate& candidate : candidates) {
        if (candidate.passenger->touchId != 0 || spent.count(candidate.touch)) continue;
        click("click2.mp3");
        candidate.passenger->setFocus(candidate.touch);
        spent.insert(candidate.touch);
    }
}

// Tries targets in a fixed order: car buttons, the other buttons, litter, passengers' icons,
// passengers' bodies. The first four claim the touch and return; bodies are added to candidates
// for touchesBegan to decide. A touch that hits nothing becomes the possible start of a swipe.
void GameLayer::beginTouch(Touch* touch, std::vector<TouchCandidate>& candidates)
{
    const Vec2 screenPoint = touch->getLocation();
    const int id = touchIdOf(touch);
    // One button can be held at a time; while it is, other fingers go straight to the platform. A
    // clicked car button stays held until releaseDelayed runs at the end of its scroll.
    if (heldTouchId == 0 && heldButton == -1) {
        for (int i = 0; i < carButtonCount; ++i) {
            Sprite* button = buttonAt(i);
            if (!button || !button->getBoundingBox().containsPoint(screenPoint)) continue;
            button->setBlendAdditive(true);
            heldButton = i;
            heldTouchId = id;
            return;
        }
        // Unlike the car buttons, these react only while lit.
        for (int i = hiddenButton; i <= pauseButton; ++i) {
            Sprite* button = buttonAt(i);
            if (!button || !isLit(button) || !button->getBoundingBox().containsPoint(screenPoint))
                continue;
            heldButton = i;
            heldTouchId = id;
            button->stopAllActions();
            button->runAction(Ease::create(ScaleTo::create(0.5f, 1.3f), Easing::elasticOut, 0.3f));
            return;
        }
    }

    const Vec2 point = platformPoint(screenPoint);
    // The reach is a square around the litter's centre, whatever the size of its picture. At scale
    // 1, litter centred on x 500 can be touched from 380 to 620.
    const float side = 240 * scale;
    for (Ref* object : *litterSprites) {
        auto* litter = static_cast<Sprite*>(object);
        const Rect box = litter->getBoundingBox();
        const Rect reach{box.getMidX() - side / 2, box.getMidY() - side / 2, side, side};
        if (isPickedUp(litter) || !reach.containsPoint(point)) continue;
        // This only marks the litter as claimed. It leaves the screen and is counted by the game
        // when the same finger lifts, in endTouch.
        setPickingTouch(litter, id);
        click("click2.mp3");
        return;
    }

    for (Ref* object : *game->getPassengers()) {
        auto* passenger = static_cast<Passenger*>(object);
        Node* icon = passenger->getChildByTag(Actor::iconTag);
        if (!icon) continue;
        const Rect body = passenger->getBoundingBox();
        Rect box = icon->getBoundingBox();
        // The icon's box is relative to the passenger, so the body's origin is added to bring it
        // into platform space. A mirrored passenger also needs a shift of half a body width: with
        // the body at 300, 100 wide, and the icon at 40, the box starts at 340, or at 290 when
        // mirrored.
        box.origin.x += passenger->getScaleX() >= 0 ? body.origin.x : body.origin.x - body.size.width / 2;
        box.origin.y += body.origin.y;
        if (passenger->touchId != 0 || !box.containsPoint(point)) continue;
        click("click2.mp3");
        passenger->setFocus(touch);
        return;
    }

    std::vector<Passenger*> hits;
    std::vector<Rect> boxes;
    for (Ref* object : *game->getPassengers()) {
        auto* passenger = static_cast<Passenger*>(object);
        // Passengers with staff, in the train, gone or leaving can't be picked by their body, so a
        // touch on them can still begin a swipe.
        if (passenger->state == Passenger::stateWithStaff || passenger->state == Passenger::stateInTrain ||
            passenger->state == Passenger::stateGone || Passenger::isLeaving(passenger->mode))
            continue;
        const Rect box = hitBox(passenger);
        if (!box.containsPoint(point)) continue;
        hits.push_back(passenger);
        boxes.push_back(box);
    }
    if (hits.empty()) {
        // Kept in screen coordinates, since the platform layer itself moves when the car changes.
        touchStartX[id] = static_cast<int>(screenPoint.x);
        return;
    }

    // Overlapping passengers share out the box they cover together, left to
    // right and bottom to top; the finger takes the one whose share is
    // nearest. The box starts from the first hit box, wherever the car is.
    Rect united = boxes[0];
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        const Rect& box = boxes[i];
        const float minX = std::min(united.getMinX(), box.getMinX());
        const float minY = std::min(united.getMinY(), box.getMinY());
        const float maxX = std::max(united.getMaxX(), box.getMaxX());
        const float maxY = std::max(united.getMaxY(), box.getMaxY());
        united = Rect{minX, minY, maxX - minX, maxY - minY};
    }
    const std::size_t n = hits.size();
    // byX and byY list the hits in sorted order; placeX and placeY turn that round and give each
    // hit its rank. Centres at x 50, 30 and 40 give byX 1, 2, 0 and so placeX 2, 0, 1.
    std::vector<std::size_t> byX(n), byY(n);
    for (std::size_t i = 0; i < n; ++i) byX[i] = byY[i] = i;
    std::stable_sort(byX.begin(), byX.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].getMidX() < boxes[b].getMidX(); });
    std::stable_sort(byY.begin(), byY.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].getMidY() < boxes[b].getMidY(); });
    std::vector<std::size_t> placeX(n), placeY(n);
    for (std::size_t rank = 0; rank < n; ++rank) {
        placeX[byX[rank]] = rank;
        placeY[byY[rank]] = rank;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Dividing by one more than the number of hits keeps the slots off the edges. Two
        // passengers in a box from x 100 to 190 get slots at 130 and 160; a single one gets the
        // centre of its own hit box.
        const float share = static_cast<float>(n + 1);
        const Vec2 ideal{united.origin.x + united.size.width / share * static_cast<float>(placeX[i] + 1),
                         united.origin.y + united.size.height / share * static_cast<float>(placeY[i] + 1)};
        float key = point.distance(ideal);
        // A misbehaving passenger wins over the others under the finger.
        if (hits[i]->bad) key *= 0.001f;
        candidates.push_back({hits[i], touch, key});
    }
}

// Dragging only shows an arrow; the passenger stays put until the finger lifts. Coming back within
// a twentieth of the layout width removes the arrow again, which tells the player the drag would
// do nothing.
void GameLayer::touchesMoved(const std::vector<Touch*>& touches)
{
    const float W = layoutSize.width;
    for (Touch* touch : touches) {
        const int id = touchIdOf(touch);
        const Vec2 point = platformPoint(touch->getLocation());
        for (Ref* object : *game->getPassengers()) {
            auto* passenger = static_cast<Passenger*>(object);
            if (passenger->touchId != id || passenger->bad) continue;
            const float x = passenger->getPosition().x;
            // Fractions are cut off before comparing. With a layout 1000 wide the limit is 50, so
            // 50.9 is still too short and 51 is enough. endTouch measures the same way, and the
            // two must stay in step.
            const float d = std::fabs(std::trunc(point.x - x));
            if (!(d > W / 20 && isMovable(passenger))) {
                removeDragArrow(id);
                continue;
            }
            Sprite* arrow = nullptr;
            for (Ref* arrowObject : *dragArrows)
                if (arrowObject && drawingTouch(static_cast<Sprite*>(arrowObject)) == id)
                    arrow = static_cast<Sprite*>(arrowObject);
            if (!arrow) {
                arrow = Sprite::createWithSpriteFrameName("button_bigarrow1.png");
                // Without the picture the drag goes on unseen, because endTouch measures the
                // distance for itself and doesn't need the arrow.
                if (!arrow) continue;
                setDrawingTouch(arrow, id);
                const Vec2 at = passenger->getPosition();
                // The place is set once, on creation; later moves only turn the arrow.
                arrow->setPosition({at.x, at.y + 0.8f * passenger->getBoundingBox().size.height});
                platformLayer->addChild(arrow, 2000);
                dragArrows->addObject(arrow);
            }
            // The picture is used as it is for a drag to the left and mirrored by a negative scale
            // for one to the right.
            if (point.x < x && arrow->getScaleX() != 1)
                arrow->setScaleX(1);
            else if (point.x > x && arrow->getScaleX() != -1)
                arrow->setScaleX(-1);
        }
    }
}

// slide and rightward are shared by the whole set of touches and end up describing the longest
// swipe in it, so several fingers change the car by one at most. A false from endTouch drops the
// remaining touches and the swipe too.
void GameLayer::touchesEnded(const std::vector<Touch*>& touches)
{
    int slide = 0;
    bool rightward = false;
    for (Touch* touch : touches)
        if (!endTouch(touch, slide, rightward)) return;
    log("slide vol %d", slide);
    // The platform follows the finger, so a swipe to the right brings back the previous car. At
    // scale 1, a swipe of 150 to the right on car 2 shows car 1, while one of exactly 100 does
    // nothing.
    if (slide > 100 * scale && !paused) {
        if (rightward && currentCar >= 1)
            clickedButtonAction(currentCar - 1);
        else if (!rightward && currentCar < game->getCarCount() - 1)
            clickedButtonAction(currentCar + 1);
    }
}

// Treating a cancel as a lift frees the held button, arrow and passenger. It also carries out
// whatever a lift at that place would do, such as a queue change.
void GameLayer::touchesCancelled(const std::vector<Touch*>& touches)
{
    touchesEnded(touches);
}

// Finishes what beginTouch started for this finger: a held button or claimed litter ends the
// matter, otherwise held passengers are dealt with and then the swipe is measured. Returns false
// only when callStaffTo has stopped for a notice.
bool GameLayer::endTouch(Touch* touch, int& slide, bool& rightward)
{
    const Vec2 screenPoint = touch->getLocation();
    const int id = touchIdOf(touch);
    if (heldTouchId == id) {
        const int index = heldButton;
        Sprite* button = buttonAt(index);
        // A button acts only if the finger lifts over it, so sliding off is the way to change
        // one's mind.
        const bool isInside = button && button->getBoundingBox().containsPoint(screenPoint);
        if (index < carButtonCount) {
            setCarButtonsAdditive(false);
            // No release here: for a car that exists, clickedButtonAction leaves the hold in place
            // until the scroll is over.
            if (isInside)
                clickedButtonAction(index);
            else
                releaseButtonAction();
        } else {
            if (button) springBack(button);
            if (isInside) clickedButtonAction(index);
            releaseButtonAction();
        }
        return true;
    }

    for (int i = 0; i < carButtonCount; ++i) {
        Sprite* button = buttonAt(i);
        if (button && button->getBoundingBox().containsPoint(screenPoint)) {
            setCarButtonsAdditive(false);
            break;
        }
    }
    const Vec2 point = platformPoint(screenPoint);
    for (Ref* object : litterSprites->toVector()) {
        auto* litter = static_cast<Sprite*>(object);
        if (pickingTouch(litter) != id) continue;
        // The sprite leaves its parent while litterSprites still lists it; after it has been
        // removed from the set it isn't used again.
        litter->removeFromParent(false);
        litterSprites->removeObject(litter);
        game->pickLittering();
        return true;
    }

    // Gathered first because the calls below act on the passengers and the game, which shouldn't
    // happen while the game's own set is being walked.
    std::vector<Passenger*> held;
    for (Ref* object : *game->getPassengers()) {
        auto* passenger = static_cast<Passenger*>(object);
        if (passenger->touchId == id) held.push_back(passenger);
    }
    for (Passenger* passenger : held) {
        removeDragArrow(id);
        passenger->unTouch();
        const float x = passenger->getPosition().x;
        const float d = std::fabs(std::trunc(point.x - x));
        // Distance separates a drag from a tap. A far enough lift moves a well-behaved passenger,
        // with true meaning to the left; anything else counts as a tap, which calls staff for a
        // bad or rushing passenger and does nothing for the others.
        if (d > layoutSize.width / 20 && !passenger->bad && isMovable(passenger)) {
            passenger->changeQueue(point.x < x);
        } else if ((passenger->bad || passenger->mode == Passenger::modeRush) &&
                   !Passenger::isLeaving(passenger->mode) && passenger->state != Passenger::stateWithStaff &&
                   !paused) {
            if (!callStaffTo(passenger)) return false;
        }
    }

    const auto start = touchStartX.find(id);
    if (start != touchStartX.end()) {
        const int travel = static_cast<int>(screenPoint.x) - start->second;
        if (std::abs(travel) > slide) {
            slide = std::abs(travel);
            rightward = travel > 0;
        }
        // Touch ids can come round again, so an old start must not be left to a later touch.
        touchStartX.erase(start);
    }
    return true;
}

// Returns true when the other touches may go on, which includes the case of no free staff. Slot 0
// is for a passenger in assist mode, who needs no free icon; other slots are the icon's index plus
// one, so the second icon gives 2.
bool GameLayer::callStaffTo(Passenger* passenger)
{
    int slot = 0;
    if (passenger->mode != Passenger::modeAssist) {
        Sprite* freeIcon = nullptr;
        std::size_t index = 0;
        for (; index < staffIcons->count(); ++index) {
            auto* icon = staffIcons->objectAtIndex<Sprite>(index);
            if (icon && icon->getOpacity() == 0) {
                freeIcon = icon;
                break;
            }
        }
        if (!freeIcon) {
            // Every staff member is out: say so for a second and change nothing.
            if (Sprite* wait = Sprite::createWithSpriteFrameName("txt_wait_zh.png")) {
                wait->setAnchorPoint({0.5f, 0.5f});
                wait->setPosition({winSize.width / 2, winSize.height / 2});
                addChild(wait, 2003);
                wait->runAction(Sequence::create(
                    {FadeOut::create(1), CallFunc::create(this, selector(&GameLayer::removeSprite))}));
            }
            return true;
        }
        // Showing the icon is also what marks this staff member as busy, for the search above and
        // for snapshot.
        freeIcon->setOpacity(255);
        if (Node* turn = freeIcon->getChildByTag(2)) turn->setOpacity(255);
        slot = static_cast<int>(index) + 1;
    }
    if (passenger->rushingCar >= 0) {
        if (Sprite* hurry = carIcon(passenger->rushingCar, 9)) {
            // Opacity 0 both hides the icon and lets iconFlashOn start it again for a later
            // rusher.
            hurry->setOpacity(0);
            hurry->stopAllActions();
        }
    }
    // The first time a behaviour is dealt with on this route, the game stops
    // for its bylaw notice; the rest of the touch set is dropped.
    if (passenger->mode != Passenger::modeRush && passenger->mode != Passenger::modeJump &&
        passenger->state != Passenger::stateHurt && passenger->showBehavior()) {
        // showBehavior stands last in the condition, so it isn't asked for rushers, jumpers or the
        // hurt. Staff are sent before the pause, as the false below means nobody comes back to
        // this passenger.
        passenger->callStaff(slot);
        gamePause();
        // The notice is chosen by the number at the start of typeName; atoi gives 0 when there is
        // none.
        Node* notice = exits->createNotice(std::atoi(passenger->typeName.c_str()), this,
                                           selector(&GameLayer::gameResume));
        if (notice) {
            addChild(notice, 3000);
        } else {
            // With no notice there is nothing to call gameResume later, and the game would stay
            // paused.
            gameResume();
        }
        return false;
    }
    passenger->callStaff(slot);
    return true;
}

// Reached from a lifted button and also from a swipe, which passes a car index without holding a
// button. Car indexes return early; the others end in the release at the bottom.
void GameLayer::clickedButtonAction(int index)
{
    if (index >= 0 && index < carButtonCount) {
        // The map always shows four cars; a stage with fewer has nothing to show past its last.
        if (index >= game->getCarCount()) {
            // No scroll starts here, so releaseDelayed won't run and the hold has to be dropped
            // now.
            releaseButtonAction();
            return;
        }
        for (int i = 0; i < carButtonCount; ++i) {
            if (Sprite* button = buttonAt(i)) {
                // The button of the car on screen is made invisible but not removed; the others
                // are shown again.
                button->setOpacity(i == index ? 0 : 255);
                button->setBlendAdditive(false);
            }
        }
        // Changed before the scroll has finished, so a swipe made meanwhile counts from the new
        // car.
        currentCar = index;
        // Each car lies one layout width further right, so the layer moves left by that much: car
        // 2 with a width of 1000 and an offset of 40 ends at -1960. The index travels along as
        // text for releaseDelayed.
        platformLayer->runAction(Sequence::create({
            Ease::create(MoveTo::create(0.6f, {-index * layoutSize.width + xOffset, 0}),
                         Easing::exponentialInOut),
            CallFunc::create(this, selector(&GameLayer::releaseDelayed),
                             String::createWithFormat("%d", index)),
        }));
        click("click.mp3");
        return;
    }
    if (index == pauseButton) {
        gamePauseLayer();
    } else if (index == closeDoorButton) {
        Sprite* button = buttonAt(closeDoorButton);
        if (game->trainState == Game::trainDoorsOpen && doorsShownOpen && button && isLit(button)) {
            bool isAlighting = false;
            // Goes through all doors instead of stopping at the first, so that each car still
            // letting people off gets its icon bounced. The second limit keeps the index inside
            // alightingCount.
            for (int car = 0; car < game->getCarCount() && car < Game::maxCars; ++car) {
                for (int door = 0; door < 2; ++door) {
                    if (game->alightingCount[car][door] <= 0) continue;
                    isAlighting = true;
                    Sprite* icon = carIcon(car, 8);
                    if (!icon || icon->getOpacity() == 0) continue;
                    // Both doors of a car share one icon, and the button can be pressed
                    // repeatedly; an earlier bounce is stopped so that two don't run on top of
                    // each other.
                    icon->stopActionByTag(bounceTag);
                    icon->setOpacity(255);
                    Action* bounce = Sequence::create({ScaleTo::create(0.3f, 3), ScaleTo::create(0.3f, 0.8f),
                                                       ScaleTo::create(0.3f, 2), ScaleTo::create(0.3f, 0.8f),
                                                       ScaleTo::create(0.3f, 1)});
                    bounce->setTag(bounceTag);
                    icon->runAction(bounce);
                }
            }
            if (!isAlighting) {
                click("close_door_button.mp3");
                // Set first for two reasons: a second press now fails the check on trainDoorsOpen,
                // and startDepartureCountdown hides its label at once unless the departure state
                // is already in place.
                game->trainState = Game::trainDepartureAnnounced;
                buttonFlashOff(closeDoorButton);
                button->setScale(0.9f);
                // A delay of 3 gives a wait of 7 and a countdown of 6 + 1 + 7 = 14 seconds. The
                // sequence below spends the same three waits, so changing one of them means
                // changing the countdown as well.
                const float closingWait = static_cast<float>(std::max(0, game->getDoorClosingDelay() + 4));
                startDepartureCountdown(6 + 1 + closingWait);
                trainLayer->runAction(Sequence::create({
                    CallFunc::create(this, selector(&GameLayer::playSound),
                                     String::create("train_departure_pa_1.mp3")),
                    DelayTime::create(6),
                    CallFunc::create(this, selector(&GameLayer::playSound),
                                     String::create("train_departure_pa_2.mp3")),
                    CallFunc::create(game, selector(&Game::staffBlockDoor)),
                    DelayTime::create(1),
                    CallFunc::create(game, selector(&Game::genRushPassenger)),
                    DelayTime::create(closingWait),
                    CallFunc::create(game, selector(&Game::closeDoors)),
                }));
            }
        }
    }
    releaseButtonAction();
    click("click.mp3");
}

// Both fields must be cleared together, since beginTouch accepts a new button only when the id is
// 0 and the index is -1.
void GameLayer::releaseButtonAction()
{
    heldTouchId = 0;
    heldButton = -1;
}

void GameLayer::releaseDelayed(Node*, Ref* data)
{
    // Only the hold of the car this scroll was for: a button pressed since stays held.
    const auto* index = dynamic_cast<const String*>(data);
    // With nothing held heldButton is -1, which matches no car, so a scroll begun by a swipe
    // releases nothing.
    if (index && heldButton == index->intValue()) releaseButtonAction();
}
