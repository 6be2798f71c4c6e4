/*
 * Places each added child in a grid cell and turns a touch into one fired entry. A touch that
 * begins moves the state from waiting to tracking, moves hand the pressed item from entry to
 * entry, and the end fires it and returns to waiting. The pressed item is not cleared at the end,
 * which is how the choice outlasts the touch. The over item is followed separately, also for
 * disabled entries, and holds its own reference.
 */
#include "ui/ListMenu.h"

#include "audio/AudioEngine.h"
#include "base/AssertReporter.h"
#include "base/Create.h"
#include "menu/MenuItemSprite.h"

using namespace engine;

namespace {

// Where the list's assertions say they come from.
constexpr const char* sourcePath = "jni/../../Classes/ui/ListMenu";

}  // namespace

ListMenu* ListMenu::create()
{
    return createObject<ListMenu>();
}

ListMenu* ListMenu::create(std::initializer_list<MenuItemSprite*> items)
{
    return createObject<ListMenu>(items);
}

ListMenu::ListMenu()
{
    setTouchPriority(listTouchPriority);
    setSwallowsTouches(false);
}

ListMenu::~ListMenu()
{
    releaseAndClear(_overItem);
}

void ListMenu::addChild(Node* child)
{
    if (!child) return;
    Menu::addChild(child, child->getZOrder(), child->getTag());
    layOut(child);
}

void ListMenu::addChild(Node* child, int tag)
{
    if (!child) return;
    Menu::addChild(child, 0, tag);
    layOut(child);
}

void ListMenu::layOut(Node* child)
{
    if (!_isAutoAdjust || child->getParent() != this) return;
    // A column count below one would divide by zero: one column then.
    const int columns = _columnCount > 0 ? _columnCount : 1;
    // The child is already in the list, so its index is the count less one. With 4 columns and
    // spacing 3, the sixth child, 100 by 50, has index 5 and lands at (103, -53). The cell is
    // measured from this child alone, so the grid is even only when entries share one size.
    const int index = static_cast<int>(getChildrenCount()) - 1;
    const Size size = child->getContentSize();
    const float spacing = static_cast<float>(_spacing);
    child->setPosition((size.width + spacing) * static_cast<float>(index % columns),
                       -(size.height + spacing) * static_cast<float>(index / columns));
}

MenuItemSprite* ListMenu::itemForTouchOver(Touch* touch) const
{
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItemSprite*>(child);
        if (item && holdsTouch(item, touch)) return item;
    }
    return nullptr;
}

void ListMenu::setSelected(Node* selected)
{
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItemSprite*>(child);
        if (!item) continue;
        // Null matches no child, so it unselects every entry.
        if (item != selected)
            item->unselect();
        else if (!item->isSelected())
            item->select();
    }
}

void ListMenu::setOverItem(MenuItemSprite* item)
{
    if (item == _overItem) return;
    // Retained before the old item is released, so that letting go of the old one cannot free the
    // new one.
    if (item) item->retain();
    releaseAndClear(_overItem);
    _overItem = item;
}

bool ListMenu::touchBegan(Touch* touch)
{
    if (getState() != State::waiting || !isEnabled() || !isShown()) return false;
    MenuItemSprite* pressed = itemForTouch(touch);
    setPressedItem(pressed);
    setState(State::tracking);
    if (pressed)
        pressed->select();
    else
        setOverItem(itemForTouchOver(touch));
    return true;
}

void ListMenu::touchMoved(Touch* touch)
{
    if (getState() != State::tracking)
        AssertReporter::getInstance()->report("touchMoved", 139, "%s", sourcePath);
    MenuItemSprite* current = itemForTouch(touch);
    if (current != getPressedItem() && !_isTouchOverLocked) {
        // Empty space keeps the entry selected; only another entry takes over.
        if (getPressedItem() && current) getPressedItem()->unselect();
        if (current) {
            current->select();
            setPressedItem(current);
        }
    }
    setOverItem(itemForTouchOver(touch));
}

void ListMenu::touchEnded(Touch* touch)
{
    if (getState() != State::tracking)
        AssertReporter::getInstance()->report("touchEnded", 163, "%s", sourcePath);
    // The entry's handler may replace the scene; the list outlives the call.
    retain();
    if (MenuItemSprite* pressed = retained(getPressedItem())) {
        // An entry chosen by an earlier touch is still selected when this one began elsewhere; it
        // is cleared here. Hidden and disabled entries keep their state.
        for (Node* child : getChildren()) {
            auto* item = dynamic_cast<MenuItemSprite*>(child);
            if (item && item != pressed && item->isVisible() && item->isEnabled()) item->unselect();
        }
        pressed->activate();
        AudioEngine::getInstance()->playEffect("click.mp3");
        pressed->release();
    }
    // Set after the handler has run: until then touchBegan refuses a new touch.
    setState(State::waiting);
    release();
}

void ListMenu::onExit()
{
    setOverItem(nullptr);
    Menu::onExit();
}
