// StationUpgradeScene: the shop between choosing a stage and playing it: its
// six staff slots, eight gate keeper slots and the capacity and satisfaction
// upgrades, each bought through a Popup, and the start button into the game.
// Borrows the stage from the catalogue; retains its two slot lists. The
// stage being upgraded and the popup-open flag are shared with the items and
// the popup while the screen exists; while the flag is set every button of
// the screen and its items ignores presses.
#pragma once

#include "ui/BaseScene.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Array;
class Label;
class Sprite;
}  // namespace engine

class LineData;
class SpriteButton;

// A sparkle that plays once and removes itself.
engine::Sprite* getAnim();

class StationUpgradeScene : public BaseScene {
public:
    static StationUpgradeScene* create();
    // A new screen of `stage`, or null when it cannot be built.
    static StationUpgradeScene* scene(LineData* stage);
    bool init() override;
    ~StationUpgradeScene() override;

    bool initWithStation(LineData* stage);

    // The stage of the upgrade screen alive (the newest one while a second is being made).
    static LineData* getUpgradingStage();
    LineData* getStage() const { return stage; }

    void onBtnClick(engine::Ref* sender) override;
    // Both labels and the upgrade cards; also the "UPDATE_COIN" observer.
    void updateCoin(engine::Ref* sender = nullptr);
    void checkUpgrade1();
    void checkUpgrade2();
    void setupListMenu();
    void setupListMenu2();

    SpriteButton* getBackButton() const { return backButton; }
    SpriteButton* getStartButton() const { return startButton; }
    SpriteButton* getCapacityButton() const { return capacityButton; }
    SpriteButton* getSatisfactionButton() const { return satisfactionButton; }
    engine::Array* getStaffSlots() const { return staffSlots; }
    engine::Array* getGateKeeperSlots() const { return gateKeeperSlots; }
    engine::Label* getMoneyLabel() const { return moneyLabel; }

private:
    // A Popup for a station upgrade of `kind` at the bundle's `costKey`.
    void offerStationUpgrade(int kind, const char* costKey);

    SpriteButton* backButton = nullptr;
    SpriteButton* startButton = nullptr;
    SpriteButton* capacityButton = nullptr;
    SpriteButton* satisfactionButton = nullptr;
    engine::Sprite* capacityCard = nullptr;      // child
    engine::Sprite* satisfactionCard = nullptr;  // child
    engine::Array* staffSlots = nullptr;         // retained
    engine::Array* gateKeeperSlots = nullptr;    // retained
    LineData* stage = nullptr;                   // the catalogue's
    engine::Label* emblemLabel = nullptr;
    engine::Label* moneyLabel = nullptr;
    bool building = false;
    ScreenAtlases atlases;
};
