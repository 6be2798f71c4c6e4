// BaseScene: a scene that carries a BaseLayer as its first child, so the
// back key reaches the scene's own click handler. The scene's child list owns
// the layer; it is made in the constructor, before the derived scene adds
// anything, so all of the scene's content is drawn above it.
//
// Use: derive, build the buttons with `this` as target and `onBtnClick` as
// selector, end the initialisation with `setClickDelegate(this, _backButton)`
// and implement onBtnClick(sender).
//
// The scene also knows the overlays laid over its screen (settings, notices,
// cards, purchase popups): each adds itself as it enters and removes itself
// as it exits, and the screen below asks `hasOverlay()` before it acts.
#pragma once

#include <vector>

#include "base/Geometry.h"
#include "base/Selector.h"
#include "scene/Scene.h"

class BaseLayer;

class BaseScene : public engine::Scene {
public:
    BaseScene();

    // The back key calls scene->onBtnClick(button).
    void setClickDelegate(BaseScene* scene, engine::Node* button);
    BaseLayer* getBaseLayer() const { return _baseLayer; }

    virtual void onBtnClick(engine::Ref* sender) = 0;
    // The wheel over the screen that none of its scroll views took (window
    // point, y up; notches positive away from the player). Nothing by default.
    virtual void wheelScrolled(float notches, const engine::Vec2& location) {}

    // The BaseScene that `node` is part of, or null.
    static BaseScene* sceneOf(engine::Node* node);
    void addOverlay(engine::Node* overlay);
    // Adds `overlay` to the BaseScene it is part of and returns that scene
    // (null when there is none), for the overlay to leave again as it exits.
    static BaseScene* addToSceneOf(engine::Node* overlay);
    void removeOverlay(engine::Node* overlay);
    bool hasOverlay() const { return !_overlays.empty(); }
    // The overlay that entered last and is still open, or null.
    engine::Node* getTopOverlay() const { return _overlays.empty() ? nullptr : _overlays.back(); }
    // Whether an overlay that entered after `overlay` is still open: only
    // the top one acts.
    bool hasOverlayAbove(const engine::Node* overlay) const;

private:
    BaseLayer* _baseLayer = nullptr;  // the first child
    // In the order they entered; borrowed: each is in this scene's tree and
    // leaves the list as it exits.
    std::vector<engine::Node*> _overlays;
};
