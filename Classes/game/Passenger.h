// Passenger: one passenger on the platform, inside the train or, in the main
// menu, crossing the screen. It moves by chaining short actions: each step
// ends by asking the model for the next target and starting the next step, a
// pause, a rush step or the walk into the train. Its mode decides its role and
// its bad flag marks misbehaviour, which staff handle. Owned by the node tree
// and retained by the model's passenger set.
#pragma once

#include <string>

#include "game/Actor.h"

namespace engine {
class Touch;
}

class Passenger : public Actor {
public:
    // Roles.
    static constexpr int modeNormal = 0;
    static constexpr int modeWander = 1;
    static constexpr int modeBlockDoor = 2;
    static constexpr int modeStandStill = 4;
    static constexpr int modeAssist = 5;
    static constexpr int modeRush = 6;
    static constexpr int modeJump = 7;
    static constexpr int modeLeave = 99;
    static constexpr int modeAlight = 101;
    static constexpr int modeFree = 201;
    static constexpr int modeReleasing = -1;
    // The bands of modes, asked by name: the bundle's types bring 0 to 5, the
    // game sets the others. Waits in a queue for the train (not a rusher or
    // a jumper the game made):
    static constexpr bool isQueueing(int mode) { return mode <= modeAssist; }
    // A queueing role the game may turn into a queue-jumper.
    static constexpr bool mayJumpQueue(int mode) { return mode >= modeWander && mode <= modeStandStill; }
    // On the way off the platform: leaving, alighting or walking free.
    static constexpr bool isLeaving(int mode) { return mode >= modeLeave; }
    // Off a train or walking free: never bad, never queued.
    static constexpr bool isAlightingOrFree(int mode) { return mode > modeLeave; }
    // Walks across the stage and off it.
    static constexpr bool isFree(int mode) { return mode >= modeFree; }
    // States.
    static constexpr int stateIdle = 0;
    static constexpr int stateWalking = 1;
    static constexpr int stateWithStaff = 2;
    static constexpr int stateRushing = 3;
    static constexpr int stateInTrain = 4;
    static constexpr int stateHurt = 5;
    static constexpr int stateWaitingToAlight = 6;
    static constexpr int stateGone = 88;
    static constexpr int stateMadeBad = -1;

    // Null when the type is unknown or its first frame is missing (the
    // engine's assertion names the frame).
    static Passenger* spriteWithPosition(engine::Vec2 point, const std::string& typeName, Game* game,
                                         bool allowBad);
    using engine::Sprite::init;
    bool init(engine::Vec2 point, const std::string& typeName, Game* game, bool allowBad);

    // Finishes the set-up and starts it moving; setup() keeps the mode.
    void setup();
    void setup(int mode);
    void move();
    void moveInTrain();
    void stop();
    void stop(float seconds);
    void rush();
    void hurt();
    void setBad(bool isBad);
    void setQJumping();
    void changeQueue(bool toLeft);
    void callStaff(int slot);
    void callbackFromStaff();
    // Its "walkbadSpeed" when its type leaves with staff ("leave" 1), else 0.
    float isLeave() const;
    bool showBehavior();
    void throwLittering();
    void setFocus(engine::Touch* touch);
    void unTouch();
    void unFocus();

    // The type number of `typeName` (0 when it is not a number).
    int typeNumber() const;
    int car() const { return queueNo / 4; }
    // A bundle value of its type.
    int typeInt(const char* key) const;
    float typeFloat(const char* key) const;

    int mode = 0;
    int queueNo = 0;
    bool bad = false;
    bool dealtWith = false;
    bool startedBad = false;
    // The car whose doors a rusher the game sent runs for; -1 for anyone else.
    int rushingCar = -1;
    bool mayJump = false;
    bool settled = false;
    bool hasBehavior = false;
    int xOffset = 0;
    std::string badIcon;
    float savedDelay = 0;

private:
    // Call-back steps of its action chains.
    void moveStep();
    void stopStep();
    void rushStep();
    void litterStep();
    void pauseThenMove();
    void faceDoor();
    void faceWay(float targetX);
    // Clears every doorway of the model that holds it.
    void leaveDoorways();
};
