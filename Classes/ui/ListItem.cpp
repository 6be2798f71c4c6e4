/*
 * A menu item with an optional highlight node that pops when the item is selected, and an optional
 * node that is hidden during a drag.
 */
#include "ui/ListItem.h"

#include "actions/ScaleTo.h"
#include "base/Log.h"

using namespace engine;

ListItem* ListItem::create(Node* normal, Node* selected, Node* disabled)
{
    auto* item = new (std::nothrow) ListItem();
    if (item && item->initWithImages(normal, selected, disabled)) {
        item->autorelease();
        return item;
    }
    // Not yet autoreleased, so a failed item must be released here.
    if (item) item->release();
    return nullptr;
}

bool ListItem::initWithImages(Node* normal, Node* selected, Node* disabled)
{
    return MenuItemSprite::init(normal, selected, disabled, nullptr, nullptr);
}

Node* ListItem::getDragIcon()
{
    log("drag");
    return nullptr;
}

// Replaces the earlier effect, centres the new one on the normal image and hides it until
// select(). Null or the same node changes nothing.
void ListItem::setSelectedEffect(Node* effect)
{
    if (!effect || effect == _selectedEffect) return;
    if (_selectedEffect) removeChild(_selectedEffect, true);
    const Size size = getNormalImage() ? getNormalImage()->getContentSize() : Size{};
    effect->setPosition(size.width / 2, size.height / 2);
    addChild(effect);
    effect->setVisible(false);
    // Kept because select() animates the scale: an effect at 0.5 starts at 0.55 and shrinks back
    // to 0.5.
    _effectScale = effect->getScale();
    _selectedEffect = effect;
}

void ListItem::onDragStart()
{
    if (_dragHiddenNode) _dragHiddenNode->setVisible(false);
}

void ListItem::onDragEnd()
{
    if (_dragHiddenNode) _dragHiddenNode->setVisible(true);
}

void ListItem::select()
{
    if (isSelected()) return;
    MenuItemSprite::select();
    if (!_selectedEffect) return;
    _selectedEffect->setVisible(true);
    // Stops a pop still running from an earlier selection, which would compete for the scale.
    _selectedEffect->stopAllActions();
    _selectedEffect->setScale(1.1f * _effectScale);
    _selectedEffect->runAction(ScaleTo::create(0.2f, _effectScale));
}

void ListItem::unselect()
{
    MenuItemSprite::unselect();
    if (_selectedEffect) _selectedEffect->setVisible(false);
}
