// Staff: a member of the station staff. Gate keepers stand beside their door
// and block it during each departure; called staff appear beside a misbehaving
// passenger, work for a time set by their slot's level, then leave, raising
// satisfaction and releasing the passenger. Owned by the node tree and
// retained by the model's staff set; the target passenger is borrowed and
// cleared by the model when that passenger goes.
#pragma once

#include <string>

#include "game/Actor.h"

class Passenger;

class Staff : public Actor {
public:
    static constexpr int stateNew = -1;
    static constexpr int stateAppearing = 2;
    static constexpr int stateWorking = 1;
    static constexpr int stateStanding = 0;
    static constexpr int stateLeaving = 4;

    // Null when its first "appear" frame is missing.
    static Staff* spriteWithPosition(engine::Vec2 point, const std::string& kind, const std::string& colour,
                                     int handler, int staffIndex);
    using engine::Sprite::init;
    bool init(engine::Vec2 point, const std::string& kind, const std::string& colour, int handler,
              int staffIndex);

    // Call after adding it to the screen's platform layer.
    void setup(bool isFlipped, Actor* target, int doorIndex);
    void appear();
    void process();
    void vanish();
    void releaseQuota();
    void stop();
    void block();
    void noBlock();
    void unFocus();

    // Seconds a called staff member works at a slot level.
    static float workingTime(int level);
    // Frees staff icon slot - 1 of the screen (slot 0 has none): it and its
    // caption go back to opacity 0, which marks that staff member free.
    static void releaseIcon(GameView* screen, int slot);

    // 1 called staff, 0 gate keeper.
    int handler = 0;
    // The staff slot (0 to 5); staff icon staffIndex - 1 when not 0.
    int staffIndex = 0;
    // Borrowed.
    Passenger* target = nullptr;
    // Gate keepers: the door it guards (2 * car + door).
    int doorIndex = 0;

    int getHomeX() const { return homeX; }

private:
    // Where it stands when not busy: its x as it was set up, whole.
    int homeX = 0;
};
