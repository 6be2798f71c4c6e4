// Menu: a layer of MenuItemSprite children that turns touches into item
// activations. It takes one touch at a time at priority -128 and swallows
// the touches it claims, so a menu over other input wins. A touch is claimed
// when it lands on an item; the selection then follows the finger from item
// to item, and lifting the finger on the selected item activates it. The
// pointer and a touch hide the keyboard's focus (MenuFocus). Items
// that a scroll view around the menu clips away cannot be hit there.
//
// Menus of equal priority are asked in the order they entered the scene, so
// an overlay laid over a screen gives its menu a priority of its own:
//     menu->setTouchPriority(Menu::overlayTouchPriority);
// and an overlay over that overlay one lower again.
//
// The menu is placed at the window centre by default and has no content
// size, so its children's positions are relative to its position.
#pragma once

#include <initializer_list>
#include <vector>

#include "scene/Layer.h"

namespace engine {

class MenuItemSprite;
class Touch;

class Menu : public Layer {
public:
    static constexpr int touchPriority = -128;
    static constexpr int overlayTouchPriority = touchPriority - 1;

    enum class State { waiting, tracking };

    static Menu* create();
    // Items in child order; null entries are skipped.
    static Menu* create(std::initializer_list<MenuItemSprite*> items);
    static Menu* create(const std::vector<MenuItemSprite*>& items);
    bool init() override;
    bool init(std::initializer_list<MenuItemSprite*> items);
    bool init(const std::vector<MenuItemSprite*>& items);
    Menu() = default;
    ~Menu() override;

    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    // Lower numbers are asked first. A running menu that changes its
    // priority lets go of the touch it was tracking.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return _touchPriority; }

    // The item the touch selects: the first visible, enabled child item, in
    // child order, whose rectangle holds the touch; null when none does.
    virtual MenuItemSprite* itemForTouch(Touch* touch) const;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    // The item under the pointer shows its hover, unless the menu is covered,
    // off, hidden or tracking a touch.
    bool pointerHovered(const Vec2& location, bool isCovered) override;
    void onExit() override;
    // Whether the menu and every ancestor are visible.
    bool isShown() const;

protected:
    void addTouchDelegate() override;
    // Whether a claimed touch is kept from the delegates after this one.
    void setSwallowsTouches(bool swallows) { _swallowsTouches = swallows; }
    // Unselects the pressed item and waits for the next touch.
    void stopTracking();

    // True when `item` is a visible child item whose rectangle holds the touch.
    static bool holdsTouch(const MenuItemSprite* item, const Touch* touch);

    State getState() const { return _state; }
    void setState(State state) { _state = state; }
    MenuItemSprite* getPressedItem() const { return _pressedItem; }
    void setPressedItem(MenuItemSprite* item);
    void setHoveredItem(MenuItemSprite* item);

private:
    void hideFocus();

    State _state = State::waiting;
    MenuItemSprite* _pressedItem = nullptr;  // retained while it is pressed
    MenuItemSprite* _hoveredItem = nullptr;  // retained while it shows the hover
    bool _isEnabled = true;
    int _touchPriority = touchPriority;
    bool _swallowsTouches = true;
};

}  // namespace engine
