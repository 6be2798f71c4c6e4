// BaseScene: a scene that carries a BaseLayer as its first child, so the
// back key reaches the scene's own click handler. The scene's child list owns
// the layer; it is made in the constructor, before the derived scene adds
// anything, so all of the scene's content is drawn above it.
//
// Use: derive, build the buttons with `this` as target and `onBtnClick` as
// selector, end the initialisation with `setClickDelegate(this, _backButton)`
// and implement onBtnClick(sender).
#pragma once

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

private:
    BaseLayer* _baseLayer = nullptr;  // the first child
};
