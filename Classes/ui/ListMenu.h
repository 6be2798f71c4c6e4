// ListMenu: the menu of lists of selectable entries (ListItem): the stages
// of a route, the passenger collection, the answers of a quiz. Unlike the
// engine's menu it lays its entries out on a grid as they are added, keeps
// the last tapped entry selected as the list's current choice, and claims
// every touch that lands on it, also between entries, following the finger
// until release: whatever enabled entry was last under the finger fires,
// wherever the finger is lifted. It registers at priority 2 and does not
// swallow, so the engine's ordinary menus (buttons over the list) are asked
// first and the touches it claims still reach the handlers after it.
//
// Use:
//     ListMenu* list = ListMenu::create();
//     list->setColumnCount(1);             // before adding; default 4
//     list->setSpacing(int(20 * s));       // window units; default 3, may be negative
//     list->addChild(item);                // placed at (i % columns, -(i / columns)) cells
// With setAutoAdjust(false) the screen places each entry itself. The pressed
// and over items are retained while the menu points at them.
#pragma once

#include <initializer_list>

#include "menu/Menu.h"

class ListMenu : public engine::Menu {
public:
    static constexpr int listTouchPriority = 2;

    static ListMenu* create();
    // Items in child order, laid out as they are added; nulls are skipped.
    static ListMenu* create(std::initializer_list<engine::MenuItemSprite*> items);
    ListMenu();
    ~ListMenu() override;

    void setColumnCount(int count) { _columnCount = count; }
    int getColumnCount() const { return _columnCount; }
    void setSpacing(int spacing) { _spacing = spacing; }
    int getSpacing() const { return _spacing; }
    void setAutoAdjust(bool isOn) { _isAutoAdjust = isOn; }

    using engine::Menu::addChild;
    // Adds through the engine's menu, then lays the new entry out.
    void addChild(engine::Node* child) override;
    // The second argument is a tag (the z-order is 0), then the layout.
    void addChild(engine::Node* child, int tag) override;

    // The first visible child entry under the touch, enabled or not.
    virtual engine::MenuItemSprite* itemForTouchOver(engine::Touch* touch) const;
    // The pressed item; after a touch it is still the entry last fired.
    engine::MenuItemSprite* getSelected() const { return getPressedItem(); }
    engine::MenuItemSprite* getOverItem() const { return _overItem; }
    // Makes `item` the only selected child; the pressed item stays.
    void setSelected(engine::Node* item);
    // While locked, moving the finger keeps the pressed item.
    void lockTouchOver(bool isLocked) { _isTouchOverLocked = isLocked; }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void onExit() override;

private:
    void layOut(engine::Node* child);
    void setOverItem(engine::MenuItemSprite* item);

    int _columnCount = 4;
    int _spacing = 3;
    engine::MenuItemSprite* _overItem = nullptr;  // retained while pointed at
    bool _isAutoAdjust = true;
    bool _isTouchOverLocked = false;
};
