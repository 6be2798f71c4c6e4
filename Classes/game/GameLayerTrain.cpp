// Doors, trains and alerts of the game screen: the train running in and out,
// the door leaves, the pulsing close-door button with its arrow and alert
// loop, the shaking icons of the train map, litter, and the call-back sounds.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Ease.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "base/String.h"
#include "data/Utils.h"
#include "game/Actor.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "text/Label.h"

using namespace engine;

namespace {

constexpr int repeatTag = 1;
constexpr int arrowAnimationTag = 2;

// Hands the action back so that a tag can be set inside a runAction call.
Action* tagged(Action* action, int tag)
{
    action->setTag(tag);
    return action;
}

// Shows a frame of the cache on the sprite; a missing frame leaves it as it is.
void showFrame(Sprite* sprite, const std::string& name)
{
    // The sprite made below serves only to look the frame up by name and is never added to the
    // scene.
    if (!sprite) return;
    if (Sprite* probe = Sprite::createWithSpriteFrameName(name))
        sprite->setDisplayFrame(probe->getDisplayFrame());
}

}  // namespace

// Brings the train in from the side given by the direction's sign, slower on each leg. A speed of
// 20 gives two legs of 6 seconds and the glide of 8, 20 in all; two seconds after that the game is
// told to open the doors. At 8 or less both legs take no time.
void GameLayer::trainComing()
{
    log("train coming");
    const float W = layoutSize.width;
    const float d = static_cast<float>(game->getDirection());
    // A run-in shorter than the final glide leaves no time for the first two legs.
    const float leg = std::max(0.0f, static_cast<float>(game->getTrainSpeed() - 8) / 2);
    // The first move is practically instant: it puts the train at its starting place as a step of
    // the sequence.
    trainLayer->runAction(Sequence::create({
        MoveTo::create(0.00001f, {d * 5 * W, 0}),
        MoveTo::create(leg, {2 * d * W, 0}),
        MoveTo::create(leg, {d * W / 2, 0}),
        Ease::create(MoveTo::create(8, {0, 0}), Easing::exponentialOut),
        DelayTime::create(2),
        CallFunc::create(game, selector(&Game::openDoors)),
    }));
    log("train coming ok");
}

void GameLayer::doorClosingAlert()
{
    buttonFlashOn(closeDoorButton);
}

// A train that came from +5 widths leaves towards -5, and at a terminal goes back to +5. The
// easing starts it slowly and lets it gather speed.
void GameLayer::trainLeaving()
{
    log("train leaving");
    float d = static_cast<float>(game->getDirection());
    // A through train goes on the other way; at a terminal it leaves the way it came.
    if (game->isTerminalStation()) d = -d;
    // A negative speed is raised to 0, since it is used as a duration.
    trainLayer->runAction(Sequence::create({
        DelayTime::create(2),
        CallFunc::create(this, selector(&GameLayer::playSound), String::create("train_departure.mp3")),
        Ease::create(MoveTo::create(static_cast<float>(std::max(0, game->getTrainSpeed())),
                                    {-d * 5 * layoutSize.width, 0}),
                     Easing::exponentialIn),
    }));
}

// Relies on the order of doorLeaves: they come in pairs, with even ones sliding left and odd ones
// right. A strip of 28 times the scale stays in view, so at scale 1 a leaf 200 wide and shut at x
// 500 goes to 328 or 672.
void GameLayer::openDoors()
{
    std::size_t index = 0;
    for (Ref* object : *doorLeaves) {
        auto* leaf = static_cast<Sprite*>(object);
        const float travel = leaf->getBoundingBox().size.width - 28 * scale;
        // Measured from the stored shut place and not from where the leaf is now, so opening again
        // halfway through a move ends at the same spot.
        const float shutX = closedX(leaf);
        const float x = index % 2 == 0 ? shutX - travel : shutX + travel;
        // A closing move that is still running would pull the leaf the other way.
        leaf->stopAllActions();
        leaf->runAction(Ease::create(MoveTo::create(5, {x, leaf->getPosition().y}), Easing::exponentialOut));
        ++index;
    }
    // Undoes the 0.9 scale that pressing the button left behind.
    if (Sprite* closeDoor = buttonAt(closeDoorButton)) closeDoor->setScale(1);
}

// Starts or restarts the seconds on the close-door button. The label is made once, as the button's
// child, and then only hidden and shown. trainState must already be one of the departure states.
void GameLayer::startDepartureCountdown(float seconds)
{
    Sprite* button = buttonAt(closeDoorButton);
    if (!button) return;
    departureLeft = seconds;
    if (!departureLabel) {
        const Size size = button->getContentSize();
        departureLabel = Label::create("", "Arial Bold", size.height * 0.55f);
        if (!departureLabel) return;
        departureLabel->setColor({255, 255, 255});
        departureLabel->setPosition(size.width / 2, size.height / 2);
        button->addChild(departureLabel, 5);
    }
    // The button's picture darkens under the white seconds.
    button->setColor({110, 110, 120});
    departureLabel->setVisible(true);
    // A step of 0 writes the first number at once without using up any time.
    updateDepartureCountdown(0);
}

void GameLayer::updateDepartureCountdown(float dt)
{
    if (!departureLabel || !departureLabel->isVisible()) return;
    departureLeft -= dt;
    const bool isLeaving =
        game->trainState == Game::trainDepartureAnnounced || game->trainState == Game::trainStaffBlocking;
    // The countdown also ends early when the game moves on to another state, and the button gets
    // its normal colour back either way.
    if (departureLeft <= 0 || !isLeaving) {
        departureLabel->setVisible(false);
        if (Sprite* button = buttonAt(closeDoorButton)) button->setColor({255, 255, 255});
        return;
    }
    // Rounding up shows 14 for 13.2 and keeps a 1 on show through the last second, so 0 is never
    // displayed.
    const std::string text = formatText("%d", static_cast<int>(std::ceil(departureLeft)));
    if (departureLabel->getString() != text) departureLabel->setString(text);
}

// The leaves glide for 5 seconds, but the game's door check is due after 1, while they are still
// moving.
void GameLayer::closeDoors()
{
    for (Ref* object : *doorLeaves) {
        auto* leaf = static_cast<Sprite*>(object);
        const Vec2 closed{closedX(leaf), leaf->getPosition().y};
        leaf->runAction(Ease::create(MoveTo::create(5, closed), Easing::exponentialOut));
    }
    runAction(Sequence::create({DelayTime::create(1), CallFunc::create(game, selector(&Game::checkDoor))}));
}

void GameLayer::checkDoor()
{
    game->checkDoor();
}

// Does nothing for a button already lit, which keeps a repeated call from adding a second pulse or
// a second alert loop. One pulse lasts 1.8 seconds, the last of them at rest.
void GameLayer::buttonFlashOn(int index)
{
    Sprite* button = buttonAt(index);
    if (!button || isLit(button)) return;
    setLit(button, true);
    button->runAction(tagged(RepeatForever::create(Sequence::create({
                                 ScaleTo::create(0.1f, 1.1f),
                                 ScaleTo::create(0.2f, 0.9f),
                                 ScaleTo::create(0.2f, 1.1f),
                                 ScaleTo::create(0.2f, 0.9f),
                                 ScaleTo::create(0.1f, 1),
                                 DelayTime::create(1),
                             })),
                             repeatTag));
    if (index != closeDoorButton) return;

    showFrame(button, "icon_press.png");
    if (closeArrow) closeArrow->removeFromParent(true);
    closeArrow = Sprite::createWithSpriteFrameName("icon_arrow_red.png");
    if (closeArrow) {
        // The blink is built on first use and kept in the cache under its name; frames that can't
        // be found are left out.
        AnimationCache* animations = AnimationCache::getInstance();
        Animation* blink = animations->getAnimation("ui_button5_arrow");
        if (!blink) {
            blink = Animation::create();
            SpriteFrameCache* frames = SpriteFrameCache::getInstance();
            for (const char* name : {"icon_arrow_red.png", "icon_arrow_white.png"})
                if (SpriteFrame* frame = frames->getSpriteFrameByName(name)) blink->addSpriteFrame(frame);
            blink->setDelayPerUnit(0.2f);
            animations->addAnimation(blink, "ui_button5_arrow");
        }
        closeArrow->runAction(tagged(RepeatForever::create(Animate::create(blink)), arrowAnimationTag));
        // The two moves cancel out, so the arrow returns to its place on each round and doesn't
        // drift.
        closeArrow->runAction(RepeatForever::create(Sequence::create({
            Ease::create(MoveBy::create(0.5f, {40 * scale, 0}), Easing::exponentialOut),
            Ease::create(MoveBy::create(0.1f, {-40 * scale, 0}), Easing::exponentialIn),
        })));
        const Rect box = button->getBoundingBox();
        closeArrow->setAnchorPoint({0, 0.5f});
        closeArrow->setPosition({box.getMaxX(), box.getMidY()});
        // Added to the layer and not to the button, so the button's pulse doesn't scale it.
        addChild(closeArrow, 2002);
    }
    // The sound loops until stopped, and this id is the handle buttonFlashOff needs for that.
    alertSoundId = AudioEngine::getInstance()->playEffect("close_door_alert.mp3", true);
}

// An unlit button is left alone, so the alert is stopped only after buttonFlashOn has started it.
// The scale stays wherever the pulse was, which is why clickedButtonAction sets its own scale
// after this call.
void GameLayer::buttonFlashOff(int index)
{
    Sprite* button = buttonAt(index);
    if (!button || !isLit(button)) return;
    button->stopAllActions();
    setLit(button, false);
    if (index != closeDoorButton) return;
    showFrame(button, "icon_pressed.png");
    if (closeArrow) {
        closeArrow->removeFromParent(true);
        closeArrow = nullptr;
    }
    AudioEngine::getInstance()->stopEffect(alertSoundId);
}

// Opacity tells whether an icon is on, so one already showing keeps its shake and the sound isn't
// played again. The sound may be null or empty for a silent start.
void GameLayer::iconFlashOn(int car, int tag, const char* sound)
{
    Sprite* icon = carIcon(car, tag);
    if (!icon || icon->getOpacity() != 0) return;
    if (sound && *sound) AudioEngine::getInstance()->playEffect(sound);
    icon->setOpacity(255);
    // A random fraction from 0 to 1 that makes the pause between shakes 1 to 1.5 seconds, so
    // several icons don't shake in step.
    const float u = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
    icon->runAction(tagged(RepeatForever::create(Sequence::create({
                               RotateTo::create(0.025f, -10),
                               RotateTo::create(0.05f, 10),
                               RotateTo::create(0.05f, -10),
                               RotateTo::create(0.05f, 10),
                               RotateTo::create(0.025f, 0),
                               DelayTime::create(1 + 0.5f * u),
                           })),
                           repeatTag));
}

void GameLayer::iconFlashOff(int car, int tag)
{
    Sprite* icon = carIcon(car, tag);
    if (!icon || icon->getOpacity() == 0) return;
    icon->stopAllActions();
    icon->setOpacity(0);
}

// The weights are running totals, so a kind's chance is the step up from the one before. With 5, 8
// and 10, a draw of 6 passes the first, stops at the second, and that kind has 3 chances in 10.
void GameLayer::addLittering(Actor* actor)
{
    const std::vector<int>& sums = game->getLitterWeights();
    const std::vector<std::string>& kinds = game->getLitterTypes();
    // A stage without litter kinds makes no litter.
    if (!actor || sums.empty() || kinds.size() < sums.size()) return;
    const int r = Utils::getRandom(0, sums.back() - 1);
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (r < sums[i]) {
            chosen = i;
            break;
        }
    }
    Sprite* litter =
        Sprite::createWithSpriteFrameName(formatText("littering_cut%s.png", kinds[chosen].c_str()));
    if (!litter) return;
    const Vec2 at = actor->getPosition();
    litter->setPosition({at.x, at.y + actor->getBoundingBox().size.height / 2});
    // 0 stands for no finger; beginTouch replaces it with the id of the touch that claims the
    // litter.
    setPickingTouch(litter, 0);
    platformLayer->addChild(litter, 2000);
    // Being in the scene only makes the litter visible; this set is what the touch code and
    // snapshot search.
    litterSprites->addObject(litter);
}

// Made for CallFunc, which passes the file name as a String; other data is ignored without a
// sound.
void GameLayer::playSound(Node*, Ref* data)
{
    if (auto* name = dynamic_cast<String*>(data)) AudioEngine::getInstance()->playEffect(name->getText());
}

// Used as the last step of a sprite's own sequence, as for the wait text, which takes itself off
// the screen after fading.
void GameLayer::removeSprite(Node* node)
{
    if (node) node->removeFromParent(true);
}
