/*
 * Gives a scene the base layer that takes its keys, and lists its open overlays in the order they
 * were added, the newest last.
 */
#include "ui/BaseScene.h"

#include <algorithm>

#include "ui/BaseLayer.h"

using namespace engine;

BaseScene::BaseScene()
{
    _baseLayer = BaseLayer::create();
    addChild(_baseLayer, 0);
    // The screen's buttons are the scene's children, beside its base layer.
    _baseLayer->setFocusRoot(this);
}

void BaseScene::setClickDelegate(BaseScene* scene, Node* button)
{
    if (_baseLayer) _baseLayer->setClickDelegate(scene, button);
}

// The node itself counts, so a scene passed in is returned as it is.
BaseScene* BaseScene::sceneOf(Node* node)
{
    for (; node; node = node->getParent())
        if (auto* scene = dynamic_cast<BaseScene*>(node)) return scene;
    return nullptr;
}

BaseScene* BaseScene::addToSceneOf(Node* overlay)
{
    BaseScene* scene = sceneOf(overlay);
    if (scene) scene->addOverlay(overlay);
    return scene;
}

void BaseScene::addOverlay(Node* overlay)
{
    // A double entry would make an overlay count as lying under itself in hasOverlayAbove.
    if (std::find(_overlays.begin(), _overlays.end(), overlay) == _overlays.end()) _overlays.push_back(overlay);
}

void BaseScene::removeOverlay(Node* overlay)
{
    _overlays.erase(std::remove(_overlays.begin(), _overlays.end(), overlay), _overlays.end());
}

bool BaseScene::hasOverlayAbove(const Node* overlay) const
{
    auto found = std::find(_overlays.begin(), _overlays.end(), overlay);
    // With A added before B, the answer is true for A and false for B; an overlay not in the list
    // gives false.
    return found != _overlays.end() && found + 1 != _overlays.end();
}
