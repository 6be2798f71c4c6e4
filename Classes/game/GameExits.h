// GameExits: the screens the game screen leads to, which live in the layer
// above it: the main menu after the pause overlay's End, the result board and
// the bylaw notice; and the way into the game screen itself. The screens' layer implements it (ScreenExits::gameExits)
// and hands it to each game screen it makes, which borrows it, as the model
// borrows the screen through GameView.
#pragma once

#include "base/Selector.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

struct GameOutcome;
class LineData;

class GameExits {
public:
    // Replaces the running scene with the main menu.
    virtual void toMainMenu() = 0;
    // Replaces the running scene with the game screen of `line`.
    virtual void toGame(LineData* line) = 0;
    // The result board of a game of `line`, autoreleased, to be laid over the
    // game's scene; it records the outcome as it is made. Null when it
    // cannot be made.
    virtual engine::Node* createResult(LineData* line, const GameOutcome& outcome) = 0;
    // The bylaw notice of passenger type `passengerId`, autoreleased, which
    // calls `selector` on `target` as it closes; null when there is none.
    virtual engine::Node* createNotice(int passengerId, engine::Ref* target, engine::Selector selector) = 0;
    // Decodes ahead the pictures of the screens above that a game leads to.
    virtual void preloadPictures() = 0;

protected:
    ~GameExits() = default;
};
