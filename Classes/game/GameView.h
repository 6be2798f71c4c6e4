// GameView: what the model of a game asks of the screen that shows it. The
// game screen (GameLayer) implements it; the model and its actors borrow it
// and never own it. Keeping the requests in one small interface lets the
// model run under any screen, the real one or a recording one in tests.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Actor;
class Game;

class GameView {
public:
    virtual ~GameView() = default;

    // The model this screen owns.
    virtual Game* getGame() const = 0;
    // (W, H): the window with its width limited to 16:9 of its height.
    virtual engine::Size getLayoutSize() const = 0;
    // s = H / 1536.
    virtual float getScale() const = 0;
    // Where passengers on the platform, staff and litter are added.
    virtual engine::Node* getPlatformLayer() const = 0;
    // Where passengers inside the train are added.
    virtual engine::Node* getTrainLayer() const = 0;
    // The x of the lamp of door 2 * car + door in the platform layer; 0 when
    // there is no such lamp.
    virtual float getDoorX(int doorIndex) const = 0;
    // The door lamps show the doors open.
    virtual bool isDoorsShownOpen() const = 0;
    // Staff icon `index` (0 for staff slot 1), null when there is none.
    virtual engine::Sprite* getStaffIcon(int index) const = 0;

    // The train is called in: it runs in and asks the model's openDoors once
    // it stands.
    virtual void trainComing() = 0;
    // The train is due to leave soon: the close-door button flashes. Asked
    // every frame of that time.
    virtual void doorClosingAlert() = 0;
    // Door leaves slide open.
    virtual void openDoors() = 0;
    // Door leaves slide shut; the screen asks the model's checkDoor 1 s later.
    virtual void closeDoors() = 0;
    // The train leaves with its departure sound.
    virtual void trainLeaving() = 0;
    // Shakes icon `tag` of car button `car`, playing `sound` when not empty.
    virtual void iconFlashOn(int car, int tag, const char* sound) = 0;
    // Drops a piece of litter under the actor.
    virtual void addLittering(Actor* actor) = 0;
    // Pauses the screen and hands the model's result to the result board.
    virtual void showResult() = 0;
    // Freezes the screen, its actors and touches.
    virtual void gamePause() = 0;
};
