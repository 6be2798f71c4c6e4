// BaseLayer: the layer most screens and overlays derive from. It turns the
// device's back key into the click that the screen's own back (or close)
// button makes, so the key does exactly what tapping that button does. The
// click node, delegates and callback target are borrowed: they are the
// screen itself, its scene and its own buttons, which live as long as it.
//
// Use: build every button with `this` as target and `onBtnClick` as
// selector, then end the initialisation with
//     setClickDelegate(this, _backButton);
// and override onBtnClick(sender), telling the buttons apart by sender. The
// back key then calls onBtnClick(_backButton). An overlay whose menu overlaps
// the screen below gives that menu Menu::overlayTouchPriority. While a scene
// transition runs the back key reaches nobody. The lists of a screen are
// newer than its base layer and take the wheel first; the layer then keeps
// what is left of it from the screens below.
#pragma once

#include "base/Selector.h"
#include "menu/MenuFocus.h"
#include "scene/Layer.h"

class BaseScene;

class BaseLayer : public engine::Layer {
public:
    static BaseLayer* create();
    BaseLayer();

    void setClickDelegate(BaseScene* scene, engine::Node* button);
    void setClickDelegate(BaseLayer* layer, engine::Node* button);
    // The back key calls `selector` on `target` with a null sender.
    void setCallBack(engine::Ref* target, engine::Selector selector);

    // The screen's click handler; the base one does nothing.
    virtual void onBtnClick(engine::Ref* sender);

    // The first of: the delegate scene's onBtnClick(click node), the delegate
    // layer's, the callback, this layer's own onBtnClick(click node); none
    // when nothing is set. Then logs "BACK clicked!".
    void keyBackClicked() override;
    // Logs "MENU clicked!"; nothing else.
    void keyMenuClicked() override;
    // The wheel that no list above took goes to the delegate scene, if any,
    // and stops here: a screen or overlay keeps it from the screens below.
    bool wheelScrolled(float notches, const engine::Vec2& location) override;
    // The arrows (a gamepad's d-pad) move the focus over this screen's
    // buttons, leaving out the overlays laid over it (over only the top one's
    // while an overlay that takes no keys of its own, a purchase card, is
    // open); Enter and Space (the gamepad's A) press the focused one, as a
    // tap does. False when the key
    // did nothing here: a screen with a key of its own then answers it.
    bool keyPressed(engine::Key key) override;
    const engine::MenuFocus& getFocus() const { return _focus; }
    // The node whose buttons the focus goes over: this layer, unless a
    // BaseScene carrying it names itself. Borrowed.
    void setFocusRoot(engine::Node* root)
    {
        _focusRoot = root;
        _focus.setRoot(root);
    }

    // An overlay adds itself to its BaseScene as it enters and removes itself
    // as it exits, so the screen below knows one is open.
    void markAsOverlay() { _isOverlay = true; }
    void onEnter() override;
    void onExit() override;
    // Whether an overlay laid over this one is open: the top one acts.
    bool isUnderOverlay() const;
    bool isOverlay() const { return _isOverlay; }

private:
    bool _isOverlay = false;
    BaseScene* _overlayScene = nullptr;  // borrowed: the scene this overlay is in
    engine::Node* _clickNode = nullptr;   // borrowed
    BaseScene* _delegateScene = nullptr;  // borrowed
    BaseLayer* _delegateLayer = nullptr;  // borrowed
    engine::Selector _callBackSelector = nullptr;
    engine::Ref* _callBackTarget = nullptr;  // borrowed
    engine::MenuFocus _focus;
    engine::Node* _focusRoot = this;  // borrowed: where the focus goes while no card is open over it
};
