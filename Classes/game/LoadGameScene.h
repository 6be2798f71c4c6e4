// LoadGameScene: an empty scene that, once its entering transition has
// finished, replaces itself with the game screen of its stage. The stage
// record is borrowed from the catalogue.
#pragma once

#include "scene/Scene.h"

class GameExits;
class LineData;

class LoadGameScene : public engine::Scene {
public:
    static LoadGameScene* scene(LineData* line, GameExits& exits);
    bool init(LineData* stage, GameExits& exits);
    void onEnterTransitionDidFinish() override;

    LineData* line = nullptr;  // borrowed

private:
    GameExits* exits = nullptr;  // borrowed, handed to the game screen
};
