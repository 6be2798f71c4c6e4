// Trains and doors: opening, the departure steps the close-door sequence
// calls (gate keepers, the rusher, closing) and the blocked-door check.
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "data/Utils.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "game/Passenger.h"
#include "game/Staff.h"

bool Game::isBlocking(const Passenger* p)
{
    if (!p) return false;
    switch (p->mode) {
    case Passenger::modeStandStill:
    case Passenger::modeBlockDoor:
    case Passenger::modeJump:
        return p->bad;
    case Passenger::modeAssist:
        return !p->dealtWith;
    default:
        return false;
    }
}

void Game::openDoors()
{
    // The train must be in: called in or at the platform, its doors not open
    // already. A rusher or a late check after the train has gone must not
    // reopen doors of a train that is not there, nor wake a finished game.
    if ((trainState != trainComingIn && !isTrainAtPlatform()) || trainState == trainDoorsOpen) return;
    trainState = trainDoorsOpen;
    if (screen) screen->openDoors();
}

void Game::closeDoors()
{
    if (!isTrainAtPlatform()) return;
    engine::log("close ~~~ door");
    trainState = trainDoorsClosing;
    if (screen) screen->closeDoors();
}

void Game::checkDoor()
{
    if (!isTrainAtPlatform()) return;
    for (int c = 0; c < carCount; ++c) {
        for (int d = 0; d < 2; ++d) {
            if (!isBlocking(doorway[c][d])) continue;
            engine::AudioEngine::getInstance()->playEffect("cannot_close_door.mp3");
            openDoors();
            return;
        }
    }
}

void Game::staffBlockDoor()
{
    if (!isTrainAtPlatform()) return;
    engine::log("try block");
    trainState = trainStaffBlocking;
    for (engine::Ref* member : staffMembers->toVector()) static_cast<Staff*>(member)->block();
}

void Game::genRushPassenger()
{
    engine::log("try gen rush");
    if (rushSpawned) return;
    rushSpawned = true;
    int budget = 1;
    for (int c = 0; c < carCount; ++c) {
        for (int d = 0; d < 2; ++d) {
            if (doorGuard[c][d] == 0) doorGuard[c][d] = 1;
        }
        engine::log("try gen rush %d %d %d", c, doorGuard[c][0], doorGuard[c][1]);
        if (budget <= 0 || Utils::getRandom(0, 1) != 0) continue;
        int d = Utils::getRandom(0, 1);
        auto isFree = [&](int door) { return !doorway[c][door] && doorGuard[c][door] == 1; };
        if (!isFree(d)) d = 1 - d;
        if (!isFree(d)) continue;
        // Without a rushing type there is nobody to send.
        if (rushTypes.empty()) continue;
        const std::string& type =
            rushTypes[static_cast<std::size_t>(Utils::getRandom(0, static_cast<int>(rushTypes.size()) - 1))];
        const float x = doorX(2 * c + d) + static_cast<float>(80 - Utils::getRandom(0, 160)) * scale;
        Passenger* rusher = Passenger::spriteWithPosition({x, -520 * scale}, type, this, false);
        if (!rusher) continue;
        budget -= 1;
        if (screen) screen->iconFlashOn(c, 9, "");
        if (engine::Node* platform = screen ? screen->getPlatformLayer() : layer) platform->addChild(rusher);
        rusher->rushingCar = c;
        passengers->addObject(rusher);
        rusher->setup(Passenger::modeRush);
    }
}
