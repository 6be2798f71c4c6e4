// Pause, resume and the hand-off to the result: freezing stops the frame
// update, touches, every action that can change the game and the sound
// effects; resuming restarts them; the result board is laid over the game.
#include "actions/Ease.h"
#include "actions/ScaleTo.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "data/GameOutcome.h"
#include "game/Game.h"
#include "game/GameExits.h"
#include "game/GameLayer.h"
#include "game/Passenger.h"
#include "game/PauseScene.h"
#include "game/Staff.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

void setPaused(Node* node, bool isPaused)
{
    if (!node) return;
    if (isPaused)
        node->pause();
    else
        node->resume();
}

void setPaused(const Array* nodes, bool isPaused)
{
    if (!nodes) return;
    for (Ref* object : *nodes) setPaused(static_cast<Node*>(object), isPaused);
}

void setPaused(const OrderedSet* nodes, bool isPaused)
{
    if (!nodes) return;
    for (Ref* object : *nodes) setPaused(static_cast<Node*>(object), isPaused);
}

}  // namespace

// Everything of the screen that runs actions of its own: its layers, the door
// leaves, lamps, litter, board icons, the buttons with the icons of the train
// map, the close arrow, and the screen itself (the wait before checking the
// doors runs on it).
void GameLayer::setFrozen(bool frozen)
{
    setPaused(this, frozen);
    setPaused(platformLayer, frozen);
    setPaused(trainLayer, frozen);
    setPaused(doorLeaves, frozen);
    setPaused(doorLamps, frozen);
    setPaused(litterSprites, frozen);
    setPaused(staffIcons, frozen);
    setPaused(faceIcons, frozen);
    setPaused(buttons, frozen);
    for (int car = 0; car < carButtonCount; ++car)
        if (Sprite* button = buttonAt(car))
            for (Node* icon : button->getChildren()) setPaused(icon, frozen);
    setPaused(closeArrow, frozen);
}

void GameLayer::gamePause()
{
    paused = true;
    setTouchEnabled(false);
    unscheduleUpdate();

    if (heldButton >= 0 && heldButton < carButtonCount) {
        setCarButtonsAdditive(false);
    } else if (Sprite* button = heldButton >= 0 ? buttonAt(heldButton) : nullptr) {
        button->stopAllActions();
        button->runAction(Ease::create(ScaleTo::create(0.5f, 1), Easing::elasticOut, 0.3f));
    }
    releaseButtonAction();

    for (Ref* object : *litterSprites) setPickingTouch(static_cast<Node*>(object), 0);
    for (Ref* object : *game->getStaffMembers()) static_cast<Staff*>(object)->unFocus();
    for (Ref* object : *game->getPassengers()) {
        auto* passenger = static_cast<Passenger*>(object);
        if (passenger->touchId != 0) {
            for (Ref* arrowObject : dragArrows->toVector()) {
                auto* arrow = static_cast<Node*>(arrowObject);
                if (drawingTouch(arrow) != passenger->touchId) continue;
                arrow->removeFromParent(false);
                dragArrows->removeObject(arrow);
            }
        }
        passenger->unTouch();
    }
    touchStartX.clear();
    AudioEngine::getInstance()->pauseAllEffects();

    setFrozen(true);
    for (Ref* object : *game->getPassengers()) {
        auto* passenger = static_cast<Passenger*>(object);
        passenger->unFocus();
        passenger->pause();
        setPaused(passenger->overlay, true);
    }
    for (Ref* object : *game->getStaffMembers()) {
        auto* staff = static_cast<Staff*>(object);
        staff->unFocus();
        staff->pause();
        setPaused(staff->overlay, true);
    }
}

void GameLayer::gameResume(Ref*)
{
    // A game that has ended stays frozen under its result.
    if (ended) return;
    paused = false;
    setFrozen(false);
    for (Ref* object : *game->getPassengers()) {
        auto* passenger = static_cast<Passenger*>(object);
        // Waiting inside the train, it stays paused until the model lets it alight.
        if (passenger->state == Passenger::stateWaitingToAlight) continue;
        passenger->resume();
        setPaused(passenger->overlay, false);
    }
    for (Ref* object : *game->getStaffMembers()) {
        auto* staff = static_cast<Staff*>(object);
        staff->resume();
        setPaused(staff->overlay, false);
    }
    AudioEngine::getInstance()->resumeAllEffects();
    scheduleUpdate();
    setTouchEnabled(true);
}

void GameLayer::gamePauseLayer()
{
    if (paused || ended) return;
    gamePause();
    PauseScene* overlay = PauseScene::create();
    if (!overlay) return;
    overlay->setCallBack(this, selector(&GameLayer::gameResume));
    // The screen's own scene: while the game slides in, the running scene is
    // the transition, which is dropped when it ends.
    if (Node* scene = ownScene()) scene->addChild(overlay, 0);
}

void GameLayer::showResult()
{
    // The model and the time-out may both end the game: one result board.
    if (ended) return;
    ended = true;
    gamePause();
    const int percent = game->percent();
    log("show result %d %d %d %d %d", game->emblems, static_cast<int>(game->totalDelay), percent,
        static_cast<int>(game->satisfaction), game->getRewardCoins());
    Node* result = exits->createResult(line, {game->emblems, static_cast<int>(game->totalDelay), percent,
                                              static_cast<int>(game->satisfaction), game->getRewardCoins()});
    if (!result) return;
    result->setPosition({0, 0});
    if (Node* scene = ownScene()) scene->addChild(result, 0);
}

void GameLayer::quitToMainMenu()
{
    ended = true;
    if (game) game->quitGame();
    exits->toMainMenu();
}
