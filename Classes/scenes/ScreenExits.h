// ScreenExits: the one place that changes screens. A screen leaves through
// `leave`, which unloads the leaving screen's own atlases, then makes the
// next screen, then replaces the running scene with it, so the two screens'
// atlases are never loaded at once; the slides are one table (`Slide`). Also
// the screens that the result family leads to (the main menu, the next
// stage's upgrades, the route map), each autoreleased; a screen that cannot be
// made is logged and an empty scene stands in, so a button always leads
// somewhere. `gameExits()` is how the game screen, a layer below, reaches the
// screens it leads to.
#pragma once

#include <functional>

#include "game/GameExits.h"

namespace engine {
class Scene;
}

class LineData;
class ScreenAtlases;

class ScreenExits {
public:
    // How the next screen comes in: going on slides it in from the right,
    // going back from the left, the quiz in from the right at half the speed;
    // `none` puts it in place at once.
    enum class Slide { forward, back, quiz, none };

    // Leaves the running screen, whose own atlases are `from` (null when it
    // has none here), for the screen `makeNext` makes. When that is null the
    // leaving screen's atlases are loaded again and it stays (one log line).
    static void leave(const ScreenAtlases* from, const std::function<engine::Scene*()>& makeNext, Slide slide);
    // Lays `next` over the running scene, which stays below it with its atlases.
    static void push(engine::Scene* next, Slide slide);
    // Back to the scene below the running one, whose own atlases are `from`
    // (null when it has none here): they are unloaded first.
    static void pop(const ScreenAtlases* from);

    static engine::Scene* mainMenuScene();
    static engine::Scene* upgradeScene(LineData* line);
    static engine::Scene* stationSelectScene();

    // What every game screen is handed: lasts for the process.
    static GameExits& gameExits();
};
