/*
 * Runs a two-state cycle: touchBegan claims a touch that lands on an item and moves from waiting
 * to tracking, and an end, a cancel or leaving the scene moves back. While tracking, the pressed
 * item follows the finger and may be null between items. Hover is separate and shows only while
 * waiting. Both items are held by reference, so change them through their setters, which keep the
 * retains balanced.
 */
#include "menu/Menu.h"

#include "base/Create.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "menu/MenuItemSprite.h"
#include "scene/Director.h"

namespace engine {

Menu* Menu::create()
{
    return createObject<Menu>();
}

Menu* Menu::create(std::initializer_list<MenuItemSprite*> items)
{
    return createObject<Menu>(items);
}

Menu* Menu::create(const std::vector<MenuItemSprite*>& items)
{
    return createObject<Menu>(items);
}

bool Menu::init()
{
    return init(std::vector<MenuItemSprite*>{});
}

bool Menu::init(std::initializer_list<MenuItemSprite*> items)
{
    return init(std::vector<MenuItemSprite*>(items));
}

bool Menu::init(const std::vector<MenuItemSprite*>& items)
{
    if (!Layer::init()) return false;
    setContentSize({});
    const Size window = Director::getInstance()->getWindowSize();
    setPosition(window.width / 2, window.height / 2);
    for (MenuItemSprite* item : items)
        if (item) addChild(item);
    setTouchEnabled(true);
    return true;
}

Menu::~Menu()
{
    releaseAndClear(_pressedItem);
    releaseAndClear(_hoveredItem);
}

void Menu::addTouchDelegate()
{
    // The dispatcher stores both values at registration, so a later setSwallowsTouches takes
    // effect only when the menu registers again.
    TouchDispatcher::getInstance()->addTargetedDelegate(this, _touchPriority, _swallowsTouches);
}

void Menu::setTouchPriority(int priority)
{
    if (priority == _touchPriority) return;
    _touchPriority = priority;
    if (!isRunning() || !isTouchEnabled()) return;
    // The dispatcher keeps a delegate's priority from its registration; a
    // new one means registering again, which drops the claimed touch.
    stopTracking();
    // Removal drops the claim without calling touchCancelled; if tracking had not stopped first,
    // touchBegan would go on refusing touches. The add must come second, as a registered delegate
    // is ignored.
    removeTouchDelegate();
    addTouchDelegate();
}

void Menu::stopTracking()
{
    if (_state != State::tracking) return;
    if (_pressedItem) _pressedItem->unselect();
    setPressedItem(nullptr);
    _state = State::waiting;
}

void Menu::setPressedItem(MenuItemSprite* item)
{
    if (item == _pressedItem) return;
    // The new item is retained before the old one is released, in case the old one's release would
    // free it.
    if (item) item->retain();
    releaseAndClear(_pressedItem);
    _pressedItem = item;
}

void Menu::setHoveredItem(MenuItemSprite* item)
{
    if (item == _hoveredItem) return;
    if (item) {
        item->retain();
        item->setHovered(true);
    }
    if (_hoveredItem) _hoveredItem->setHovered(false);
    releaseAndClear(_hoveredItem);
    _hoveredItem = item;
}

void Menu::hideFocus()
{
    // MenuFocus keeps its item, so the next direction key shows the focus again where it was.
    for (Node* child : getChildren())
        if (auto* item = dynamic_cast<MenuItemSprite*>(child)) item->setFocused(false);
}

bool Menu::pointerHovered(const Vec2& location, bool isCovered)
{
    // The pointer is the player's hand now: the keyboard's focus steps aside.
    hideFocus();
    MenuItemSprite* item = nullptr;
    if (!isCovered && _isEnabled && _state == State::waiting && isShown()) {
        // A temporary touch lets hover use the same hit test as a press, including a subclass's
        // itemForTouch.
        Touch* probe = Touch::create(location);
        item = probe ? itemForTouch(probe) : nullptr;
    }
    // Also reached with null, which takes down the old hover when the menu is covered, off, hidden
    // or tracking.
    setHoveredItem(item);
    return item != nullptr;
}

bool Menu::isShown() const
{
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool Menu::holdsTouch(const MenuItemSprite* item, const Touch* touch)
{
    if (!item->isVisible()) return false;
    // Tested in the item's own space, where its box starts at 0,0: for a 100 by 40 item, (30, 10)
    // is inside and (30, 50) is not.
    const Vec2 local = item->convertToNodeSpace(touch->getLocation());
    const Size size = item->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local) &&
           !item->isClippedAt(touch->getLocation());
}

MenuItemSprite* Menu::itemForTouch(Touch* touch) const
{
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItemSprite*>(child);
        if (item && item->isEnabled() && holdsTouch(item, touch)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch)
{
    // Refusing a second touch while tracking means later phases belong to the one claimed touch,
    // so the other handlers need not compare touches.
    if (_state != State::waiting || !_isEnabled || !isShown()) return false;
    MenuItemSprite* item = itemForTouch(touch);
    if (!item) return false;
    hideFocus();
    setHoveredItem(nullptr);
    setPressedItem(item);
    _state = State::tracking;
    item->select();
    return true;
}

void Menu::touchMoved(Touch* touch)
{
    if (_state != State::tracking) return;
    MenuItemSprite* current = itemForTouch(touch);
    // Off every item, current is null and nothing is selected, but tracking goes on and the finger
    // may slide back.
    if (current == _pressedItem) return;
    if (_pressedItem) _pressedItem->unselect();
    setPressedItem(current);
    if (current) current->select();
}

void Menu::touchEnded(Touch* touch)
{
    if (_state != State::tracking) return;
    _state = State::waiting;
    // State and pressed item are cleared before activate, which may replace the scene; the local
    // reference keeps the item alive until it returns. With no pressed item, nothing is activated.
    if (MenuItemSprite* item = retained(_pressedItem)) {
        setPressedItem(nullptr);
        item->unselect();
        // The end may come without a last move: test where it ended.
        if (holdsTouch(item, touch)) item->activate();
        item->release();
    }
}

void Menu::touchCancelled(Touch* touch)
{
    stopTracking();
}

void Menu::onExit()
{
    stopTracking();
    setHoveredItem(nullptr);
    Layer::onExit();
}

}  // namespace engine
