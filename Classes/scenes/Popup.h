// Popup: the upgrade screen's purchase card for one StaffData: what is bought,
// its price, cancel and confirm. Retains the slot it offers (a station
// upgrade's slot is made for it and ends with it); the call-back target is
// borrowed and must outlive the popup (the item it rebuilds lives on the
// screen under it). Only the first press counts: the card is on its way out
// after it.
// It is an overlay of the scene it is laid over while it is on the stage.
#pragma once

#include "base/Selector.h"
#include "scene/Layer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class BaseScene;
class LineData;
class SpriteButton;
class StaffData;

class Popup : public engine::Layer {
public:
    static Popup* create();
    bool init() override;
    ~Popup() override;
    void onEnter() override;
    void onExit() override;

    bool initWithData(StaffData* slot);
    // Called with the slot after a purchase.
    void setCallBack(engine::Ref* target, engine::Selector selector);
    void onBtnClick(engine::Ref* sender);
    // Buys when confirm was pressed, then removes the popup.
    void close();

    // What the slot costs now: its hire (or station upgrade) price while
    // locked, else its level-up price; never below 0.
    static int priceOf(const StaffData* slot);
    // The purchase of `slot` for `stage`: the slot's new level, its save key
    // and the money are written in one flush. False, changing nothing, when
    // the money does not cover the price.
    static bool buy(StaffData* slot, LineData* stage);

    SpriteButton* getCancelButton() const { return cancelButton; }
    SpriteButton* getConfirmButton() const { return confirmButton; }
    engine::Sprite* getBox() const { return box; }

private:
    BaseScene* overlayScene = nullptr;  // borrowed: the scene it is laid over
    StaffData* slot = nullptr;  // retained
    engine::Sprite* box = nullptr;
    SpriteButton* cancelButton = nullptr;
    SpriteButton* confirmButton = nullptr;
    engine::Ref* pressedButton = nullptr;  // borrowed: one of the two buttons
    engine::Ref* callbackTarget = nullptr;  // borrowed
    engine::Selector callbackSelector = nullptr;
};
