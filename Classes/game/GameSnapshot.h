// GameSnapshot: what a player outside the game (the program's own player,
// desktop/AutoPlay) sees of the game screen at one moment: the train and its
// doors, the queues, the passengers, the litter lying about, whether a staff
// member is free, and the buttons of the train map and the close-door button.
// The game screen makes one on request (GameLayer::snapshot()); it copies the
// numbers and borrows the nodes, which hold only until the next frame. Nothing
// in it can change the game: a player answers with touches or keys.
#pragma once

#include <cstdint>
#include <vector>

#include "game/Game.h"

namespace engine {
class Node;
}

struct GameSnapshot {
    // A passenger as it shows: where it is drawn and what it is doing.
    struct Rider {
        const engine::Node* node = nullptr;  // borrowed; null for none
        int car = 0;
        bool isShown = false;            // on the node tree
        bool isBad = false;              // misbehaving
        bool isRusher = false;           // made to rush the closing doors
        bool isRunningForDoors = false;  // rushing now
        bool isLeaving = false;          // boarding, alighting or gone
        bool isWithStaff = false;        // a staff member is dealing with it
        bool isHeld = false;             // a touch is dragging it
    };

    // The model this is of: a new game has a new id.
    std::uint64_t gameId = 0;
    // The game runs on screen: not paused, not over, the screen on the tree.
    bool isPlaying = false;
    float runningTime = 0;
    float cycleTime = 0;
    int trainState = 0;
    bool isDoorsShownOpen = false;
    int trainComing = 0;
    int trainWaiting = 0;
    int doorClosingDelay = 0;
    int doorCapacity = 0;
    int carCount = 0;
    int currentCar = 0;
    // The width of one car's section of the platform.
    float layoutWidth = 0;
    int alightingCount[Game::maxCars][2] = {};
    int doorLoad[Game::maxCars][2] = {};
    int queueLength[Game::queueCount] = {};
    // The last passenger of each queue; no node when the queue is empty.
    Rider queueTail[Game::queueCount];
    // Every passenger of the model, in the model's order.
    std::vector<Rider> passengers;
    // The litter lying on the platform (not being picked up), in the screen's order.
    std::vector<const engine::Node*> litter;
    bool isStaffFree = false;
    // The train map's car buttons (null where a car has none) and whether
    // each shows its rush icon.
    const engine::Node* carButtons[Game::maxCars] = {};
    bool isRushShown[Game::maxCars] = {};
    const engine::Node* closeDoorButton = nullptr;  // borrowed; null for none
    // The close-door button flashes: pressing it sends the train.
    bool isCloseDoorLit = false;
    // What the keyboard's highlight (Tab) is on: a passenger's or a litter
    // node of the lists above; null while it does not show.
    const engine::Node* highlighted = nullptr;
};
