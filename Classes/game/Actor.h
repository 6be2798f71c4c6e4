// Actor: the sprite of one character of a game or of the main menu crowd, the
// base of Passenger and Staff. It shows looping frame animations chosen by
// action name, carries a highlight overlay (a child showing the same frames),
// and takes itself out of the model when removed. The node tree owns the
// actor; the model's sets retain it while it is alive in the model.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "scene/Sprite.h"

namespace engine {
class Dictionary;
}

class Game;
class GameView;

class Actor : public engine::Sprite {
public:
    // Tags of the actor's own actions and children.
    static constexpr int moveTag = 1;       // its chain of steps
    static constexpr int animationTag = 2;  // the looping animation
    static constexpr int iconTag = 3;       // the icon over its head

    ~Actor() override;

    // Starts the looping animation of `action` on the actor and its overlay
    // and returns the length of one run in seconds (0 when it has no frames).
    float animation(const char* action);
    // Takes the actor off the screen and out of the model.
    void remove();
    // Stops every action of the actor and of its overlay.
    void removeActions();
    bool intersectRect(const engine::Rect& rect) const;

    // Passenger type name (a decimal number) or staff kind ("1", "2").
    std::string typeName;
    // 0 passenger, 1 staff.
    int actorKind = 0;
    // Meaning per subclass.
    int state = 0;
    // Passengers: a copy of the type's bundle entry; retained.
    engine::Dictionary* typeData = nullptr;
    // Passengers: the id of the touch holding it, 0 when none.
    int touchId = 0;
    // "" for passengers; "b" or "g" for staff.
    std::string colour;
    // The highlight child; owned by the node tree.
    engine::Sprite* overlay = nullptr;
    // Staff only: frame names take the suffix "-flip".
    bool flipped = false;
    // Borrowed; null in the main menu crowd.
    GameView* screen = nullptr;
    // Borrowed; the model outlives its actors.
    Game* game = nullptr;

protected:
    // "staff" for staff, "" for passengers.
    const char* framePrefix() const;
    const char* frameSuffix() const;
    // prefix + typeName + colour + "_" + action + "_" + number + suffix + ".png"
    std::string frameName(const std::string& action, int number) const;
    // Seconds per frame of the action: 0.1 for staff, the type's timing for
    // passengers.
    float frameTime(const std::string& action) const;
    // Makes the overlay from the first frame of `action` and adds it as a child.
    void addOverlay(const std::string& action);
};
