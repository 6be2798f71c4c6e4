// ScreenExits: the screens that the result family leads to (the main menu,
// the next stage's upgrades, the route map), made in one place. Each returns
// an autoreleased scene; a screen that cannot be made is logged and an empty
// scene stands in, so a button always leads somewhere. `gameExits()` is how
// the game screen, a layer below, reaches the screens it leads to.
#pragma once

#include "game/GameExits.h"

namespace engine {
class Scene;
}

class LineData;

class ScreenExits {
public:
    static engine::Scene* mainMenuScene();
    static engine::Scene* upgradeScene(LineData* line);
    static engine::Scene* stationSelectScene();

    // Replaces the running scene with a new main menu, sliding in from the left.
    static void toMainMenu();

    // What every game screen is handed: lasts for the process.
    static GameExits& gameExits();
};
