// GameLayer: the game screen of one stage. It owns its model (Game), builds
// the platform and the train around it, feeds it the clock every frame and
// animates what the model asks for through GameView.
#pragma once

#include "game/GameView.h"
#include "scene/Layer.h"

namespace engine {
class Scene;
}

class LineData;

class GameLayer : public engine::Layer, public GameView {
public:
    static engine::Scene* scene(LineData* line);
    // The game screen that is alive, or null.
    static GameLayer* sharedGame();

    Game* getGame() const override;
    engine::Size getLayoutSize() const override;
    float getScale() const override;
    engine::Node* getPlatformLayer() const override;
    engine::Node* getTrainLayer() const override;
    float getDoorX(int doorIndex) const override;
    bool isDoorsShownOpen() const override;
    engine::Sprite* getStaffIcon(int index) const override;

    void openDoors() override;
    void closeDoors() override;
    void trainLeaving() override;
    void iconFlashOn(int car, int tag, const char* sound) override;
    void addLittering(Actor* actor) override;
    void showResult() override;
    void gamePause() override;
};
