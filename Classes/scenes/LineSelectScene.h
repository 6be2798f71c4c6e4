// LineSelectScene: one route's stages as entries on its line diagram, with
// the route's emblem and best-time sums. Tapping a stage shows its box (name,
// traffic, help) with the start button beside it, which leads to the stage's
// upgrades. Borrows the route and its stages from the catalogue; the stage
// menu, info box and buttons are children. Entering resets every shown
// bad-behaviour notice, so each shows again in the next games.
#pragma once

#include "base/Geometry.h"
#include "ui/BaseScene.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Array;
class Label;
class Sprite;
}  // namespace engine

class LineData;
class ListMenu;
class SpriteButton;
class StationData;

class LineSelectScene : public BaseScene {
public:
    static LineSelectScene* create();
    // A new screen of `route`, or null when it cannot be built.
    static LineSelectScene* scene(StationData* route);
    bool init() override;

    bool initWithStation(StationData* route);
    void setupListMenu();
    void onLineSelect(engine::Ref* sender);
    void setupLine(LineData* stage);
    // The stage's goals for one to three emblems, beside its card.
    void addGoals(LineData* stage);
    void onBtnClick(engine::Ref* sender) override;

    SpriteButton* getBackButton() const { return backButton; }
    SpriteButton* getStartButton() const { return startButton; }
    engine::Label* getTimeLabel() const { return timeLabel; }
    engine::Label* getEmblemLabel() const { return emblemLabel; }
    engine::Sprite* getInfoBox() const { return infoBox; }
    engine::Sprite* getGoalsBox() const { return goalsBox; }
    ListMenu* getStageMenu() const { return stageMenu; }
    // The route's rail with its stations' dots and names.
    engine::Sprite* getDiagram() const { return diagram; }
    LineData* getSelectedStage() const { return selectedStage; }
    StationData* getRoute() const { return route; }

private:
    // Where a point laid out for a board at full size stands on the board as
    // shown: nearer its middle by the board's scale.
    engine::Vec2 onBoard(engine::Vec2 point) const;

    SpriteButton* backButton = nullptr;
    SpriteButton* startButton = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Label* emblemLabel = nullptr;
    StationData* route = nullptr;   // the catalogue's
    engine::Array* stages = nullptr;  // the route's lines, borrowed
    engine::Sprite* infoBox = nullptr;  // child
    engine::Sprite* goalsBox = nullptr;  // child: the chosen stage's goals beside its card
    engine::Sprite* diagram = nullptr;  // child
    engine::Vec2 routeOrigin;
    float boardScale = 1;  // below 1 in a window too narrow for the board
    ListMenu* stageMenu = nullptr;  // child
    LineData* selectedStage = nullptr;  // the catalogue's
    ScreenAtlases atlases;
};
