/*
 * Gives each scene a BaseLayer and hands the back key's target on to it.
 */
#include "ui/BaseScene.h"

#include "ui/BaseLayer.h"

using namespace engine;

BaseScene::BaseScene()
{
    _baseLayer = BaseLayer::create();
    addChild(_baseLayer, 0);
}

void BaseScene::setClickDelegate(BaseScene* scene, Node* button)
{
    if (_baseLayer) _baseLayer->setClickDelegate(scene, button);
}
