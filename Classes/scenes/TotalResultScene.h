// TotalResultScene: a route's total after its last stage. Sums the stages'
// best times and emblems, then plays a short show, one step after another:
// route title and map, the staff figure, a car that drops each stage's record
// on its station, the totals rolling up, and the button back to the route
// map, which the keyboard's focus (the gamepad's) reaches too. Borrows the route from the catalogue; owns its animations and the list
// of steps still to run.
#pragma once

#include "base/Geometry.h"
#include "scene/Scene.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Animation;
class Array;
class Sprite;
}  // namespace engine

class SpriteButton;
class StationData;

class TotalResultScene : public engine::Scene {
public:
    // Records are drawn on at most this many stations.
    static constexpr int maxRecords = 5;

    static TotalResultScene* create();
    bool init() override;
    ~TotalResultScene() override;

    bool initWithStation(StationData* station);
    // A total left before its show is over lets go of the steps it did not
    // run: their call-backs hold the scene, which would never be freed.
    void onExit() override;
    using engine::Node::runAction;
    // Runs the next step of the show.
    void runAction();
    // Draws the next stage's record and moves the car on.
    void setStationRecord();
    void onBtnClick(engine::Ref* sender);

    int getTotalTime() const { return totalTime; }
    int getTotalEmblems() const { return totalEmblems; }
    int getRecordCount() const { return recordIndex; }
    SpriteButton* getNextRoundButton() const { return nextRoundButton; }
    // True once the last step (the button) has come in.
    bool isShowDone() const { return steps == nullptr; }

private:
    // Appends a step: its node, then its actions (none: slide in).
    void addStep(engine::Node* node, engine::Ref* action = nullptr, engine::Ref* after = nullptr);

    SpriteButton* nextRoundButton = nullptr;  // child of the button's menu
    engine::Vec2 carStart;
    engine::Animation* carAnimation = nullptr;   // retained
    engine::Animation* coinAnimation = nullptr;  // retained
    engine::Sprite* car = nullptr;               // child
    StationData* station = nullptr;              // borrowed from the catalogue
    int step = 0;
    int recordIndex = 0;
    engine::Array* steps = nullptr;  // retained until the show is over; of Arrays
    int totalTime = 0;
    int totalEmblems = 0;
    bool isLeaving = false;
    ScreenAtlases atlases;
};
