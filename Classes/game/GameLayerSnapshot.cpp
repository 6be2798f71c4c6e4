// GameLayer: what a player outside the game sees of the screen (GameSnapshot).
#include "game/GameLayer.h"

#include "base/Array.h"
#include "base/OrderedSet.h"
#include "game/Game.h"
#include "game/GameSnapshot.h"
#include "game/Passenger.h"
#include "scene/Sprite.h"

using engine::Sprite;

namespace {

// The tag of a car button's rush icon, which the model flashes over the car
// someone runs for.
constexpr int rushIconTag = 9;

// A null passenger gives a default Rider, so callers can pass on whatever a queue or set holds
// without testing it first.
GameSnapshot::Rider riderOf(const Passenger* passenger)
{
    GameSnapshot::Rider rider;
    if (!passenger) return rider;
    rider.node = passenger;
    rider.car = passenger->car();
    rider.isShown = passenger->getParent() != nullptr;
    rider.isBad = passenger->bad;
    // Mode and state are kept apart here: a rusher is someone in rush mode, while running for the
    // doors is the state such a passenger may or may not have reached.
    rider.isRusher = passenger->mode == Passenger::modeRush;
    rider.isRunningForDoors = passenger->state == Passenger::stateRushing;
    rider.isLeaving = Passenger::isLeaving(passenger->mode);
    rider.isWithStaff = passenger->state == Passenger::stateWithStaff;
    rider.isHeld = passenger->touchId != 0;
    return rider;
}

}  // namespace

// Without a game the snapshot goes back with its defaults, so gameId and the lists have to be read
// with that case in mind. Nothing on the layer is changed.
GameSnapshot GameLayer::snapshot() const
{
    GameSnapshot seen;
    if (!game) return seen;
    seen.gameId = game->getId();
    seen.isPlaying = !paused && !ended && isRunning();
    seen.runningTime = game->runningTime;
    seen.cycleTime = game->cycleTime;
    seen.trainState = game->trainState;
    seen.isDoorsShownOpen = doorsShownOpen;
    seen.trainComing = game->getTrainComing();
    seen.trainWaiting = game->getTrainWaiting();
    seen.doorClosingDelay = game->getDoorClosingDelay();
    seen.doorCapacity = game->doorCapacity;
    seen.carCount = game->getCarCount();
    seen.currentCar = currentCar;
    seen.layoutWidth = layoutSize.width;
    for (int car = 0; car < Game::maxCars; ++car)
        for (int door = 0; door < 2; ++door) {
            seen.alightingCount[car][door] = game->alightingCount[car][door];
            seen.doorLoad[car][door] = game->doorLoad[car][door];
        }
    for (int q = 0; q < Game::queueCount; ++q) {
        const engine::Array* queue = game->queues[q];
        // A missing queue counts as empty. The test on count below also keeps count - 1 from
        // wrapping round, as the type is unsigned.
        const std::size_t count = queue ? queue->count() : 0;
        seen.queueLength[q] = static_cast<int>(count);
        if (count > 0) seen.queueTail[q] = riderOf(queue->objectAtIndex<Passenger>(count - 1));
    }
    if (game->getPassengers())
        for (engine::Ref* member : *game->getPassengers())
            if (auto* passenger = dynamic_cast<Passenger*>(member))
                seen.passengers.push_back(riderOf(passenger));
    // Litter a finger has already claimed is left out, as is litter that is no longer attached to
    // the scene.
    if (litterSprites)
        for (engine::Ref* member : *litterSprites)
            if (auto* litter = dynamic_cast<Sprite*>(member);
                litter && !isPickedUp(litter) && litter->getParent())
                seen.litter.push_back(litter);
    // Opacity 0 on a staff icon is the mark of a free staff member; callStaffTo sets it to 255
    // when it sends one out. One free icon is enough.
    if (staffIcons)
        for (engine::Ref* member : *staffIcons)
            if (auto* icon = dynamic_cast<Sprite*>(member); icon && icon->getOpacity() == 0)
                seen.isStaffFree = true;
    seen.highlighted = getHighlighted();
    for (int car = 0; car < carButtonCount; ++car) {
        const Sprite* button = buttonAt(car);
        seen.carButtons[car] = button;
        const Sprite* rush = carIcon(car, rushIconTag);
        // iconFlashOn and iconFlashOff switch map icons through opacity alone, so a hidden icon
        // still exists and has to be tested this way.
        seen.isRushShown[car] = rush && rush->getOpacity() != 0;
    }
    const Sprite* closeDoor = buttonAt(closeDoorButton);
    seen.closeDoorButton = closeDoor;
    seen.isCloseDoorLit = closeDoor && isLit(closeDoor);
    return seen;
}
