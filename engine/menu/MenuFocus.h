// MenuFocus: the keyboard's and the gamepad's way through a screen's buttons.
// It looks at the shown, enabled items of the running menus under its root
// (leaving out the subtrees its owner says belong to another screen, such as
// the overlays laid over it), moves the focus from item to item by where they
// are on screen (along a row or column first), and presses the focused one as
// a tap would. The root is borrowed (it owns this); the focused item is
// retained. The pointer hides the focus (Menu), and the next move shows it
// again where it was.
#pragma once

#include <functional>
#include <vector>

#include "input/KeypadDelegate.h"

namespace engine {

class MenuItemSprite;
class Node;

class MenuFocus {
public:
    using IsOtherScreen = std::function<bool(const Node*)>;

    MenuFocus(Node* root, IsOtherScreen isOtherScreen);
    ~MenuFocus();
    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;

    // up, down, left or right: shows the focus (on the first item, top left,
    // when none had it), else moves it to the nearest item that way. False
    // when the screen has no item to focus or for any other key.
    bool move(Key direction);
    // Activates the focused item while its focus shows; false otherwise.
    bool press();
    // The focused item while its focus shows, else null.
    MenuItemSprite* getFocusedItem() const;
    // The node whose menus are looked at; borrowed.
    void setRoot(Node* root) { _root = root; }
    // The items that can take the focus, in child order.
    std::vector<MenuItemSprite*> findItems() const;
    // The item among `items` an arrow moves the focus to from `from`, or null
    // when none lies that way.
    static MenuItemSprite* neighbour(const std::vector<MenuItemSprite*>& items, const MenuItemSprite* from,
                                     Key direction);

private:
    void focus(MenuItemSprite* item);
    void collect(Node* node, std::vector<MenuItemSprite*>& items) const;

    Node* _root;  // borrowed
    IsOtherScreen _isOtherScreen;
    MenuItemSprite* _focused = nullptr;  // retained
};

}  // namespace engine
