/*
 * Routes the back key, the wheel and the focus keys of a layer, and keeps an overlay registered
 * with the BaseScene it sits in. The registration lasts from onEnter to onExit, and the scene's
 * list tells a layer whether another lies above it.
 */
#include "ui/BaseLayer.h"

#include "base/Create.h"
#include "base/Log.h"
#include "ui/BaseScene.h"

using namespace engine;

BaseLayer* BaseLayer::create()
{
    return createObject<BaseLayer>();
}

BaseLayer::BaseLayer()
    : _focus(this, [this](const Node* node) {
          // Picks out the nodes the focus skips. The test against this lets an overlay still reach
          // its own buttons.
          const auto* layer = dynamic_cast<const BaseLayer*>(node);
          return layer && layer != this && layer->isOverlay();
      })
{
    setKeypadEnabled(true);
}

// Both overloads share _clickNode; if a scene and a layer are both set, the back key goes to the
// scene.
void BaseLayer::setClickDelegate(BaseScene* scene, Node* button)
{
    _clickNode = button;
    _delegateScene = scene;
}

void BaseLayer::setClickDelegate(BaseLayer* layer, Node* button)
{
    _clickNode = button;
    _delegateLayer = layer;
}

void BaseLayer::setCallBack(Ref* target, Selector selector)
{
    _callBackTarget = target;
    _callBackSelector = selector;
}

void BaseLayer::onBtnClick(Ref* sender) {}

void BaseLayer::onEnter()
{
    Layer::onEnter();
    // Stays null when no BaseScene is among the ancestors, and isUnderOverlay is then false.
    if (_isOverlay) _overlayScene = BaseScene::addToSceneOf(this);
}

void BaseLayer::onExit()
{
    if (_overlayScene) _overlayScene->removeOverlay(this);
    _overlayScene = nullptr;
    Layer::onExit();
}

bool BaseLayer::isUnderOverlay() const { return _overlayScene && _overlayScene->hasOverlayAbove(this); }

void BaseLayer::keyBackClicked()
{
    // The handler may replace the scene and free the screen: hold what it uses.
    Ref* held[] = {retained(_delegateScene), retained(_delegateLayer), retained(_callBackTarget),
                   retained(_clickNode)};
    if (_delegateScene)
        _delegateScene->onBtnClick(_clickNode);
    else if (_delegateLayer)
        _delegateLayer->onBtnClick(_clickNode);
    else if (_callBackTarget && _callBackSelector)
        (_callBackTarget->*_callBackSelector)(nullptr);
    else if (_clickNode)
        onBtnClick(_clickNode);
    // The handler may have freed this layer, so from here on only the local array is used and no
    // member.
    log("BACK clicked!");
    for (Ref* object : held)
        if (object) object->release();
}

void BaseLayer::keyMenuClicked()
{
    log("MENU clicked!");
}

bool BaseLayer::wheelScrolled(float notches, const Vec2& location)
{
    if (_delegateScene) _delegateScene->wheelScrolled(notches, location);
    return true;
}

bool BaseLayer::keyPressed(Key key)
{
    if (isUnderOverlay()) return false;
    // A card laid over the screen that is no layer of this kind takes the screen's keys.
    BaseScene* scene = _isOverlay ? nullptr : BaseScene::sceneOf(this);
    Node* card = scene ? scene->getTopOverlay() : nullptr;
    // The root is chosen again at each key, so the focus returns to _focusRoot once such a card
    // has closed.
    _focus.setRoot(card && !dynamic_cast<BaseLayer*>(card) ? card : _focusRoot);
    if (key == Key::enter || key == Key::space) return _focus.press();
    return _focus.move(key);
}
