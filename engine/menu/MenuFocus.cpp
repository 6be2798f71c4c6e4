#include "menu/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "menu/Menu.h"
#include "menu/MenuItemSprite.h"

namespace engine {

namespace {

Vec2 centreOf(const MenuItemSprite* item)
{
    const Size size = item->getContentSize();
    return item->convertToWorldSpace({size.width / 2, size.height / 2});
}

// How far `to` lies along `direction` from `from`, and how far aside;
// along is 0 or less when it does not lie that way at all.
void measure(Key direction, Vec2 from, Vec2 to, float& along, float& aside)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    switch (direction) {
        case Key::up:
            along = dy, aside = std::fabs(dx);
            break;
        case Key::down:
            along = -dy, aside = std::fabs(dx);
            break;
        case Key::left:
            along = -dx, aside = std::fabs(dy);
            break;
        default:
            along = dx, aside = std::fabs(dy);
            break;
    }
}

bool isDirection(Key key)
{
    return key == Key::up || key == Key::down || key == Key::left || key == Key::right;
}

}  // namespace

MenuFocus::MenuFocus(Node* root, IsOtherScreen isOtherScreen)
    : _root(root), _isOtherScreen(std::move(isOtherScreen))
{
}

MenuFocus::~MenuFocus()
{
    if (_focused) _focused->setFocused(false);
    releaseAndClear(_focused);
}

void MenuFocus::collect(Node* node, std::vector<MenuItemSprite*>& items) const
{
    if (!node->isVisible()) return;
    if (node != _root && _isOtherScreen && _isOtherScreen(node)) return;
    if (auto* menu = dynamic_cast<Menu*>(node)) {
        if (!menu->isEnabled() || !menu->isRunning()) return;
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItemSprite*>(child);
            // An item a scroll view clips away cannot be pressed there.
            if (item && item->isVisible() && item->isEnabled() && !item->isClippedAt(centreOf(item)))
                items.push_back(item);
        }
        return;
    }
    for (Node* child : node->getChildren()) collect(child, items);
}

std::vector<MenuItemSprite*> MenuFocus::findItems() const
{
    std::vector<MenuItemSprite*> items;
    if (_root) collect(_root, items);
    return items;
}

void MenuFocus::focus(MenuItemSprite* item)
{
    if (item != _focused) {
        if (_focused) _focused->setFocused(false);
        releaseAndClear(_focused);
        _focused = retained(item);
    }
    if (_focused) _focused->setFocused(true);
}

bool MenuFocus::move(Key direction)
{
    if (!isDirection(direction)) return false;
    const std::vector<MenuItemSprite*> items = findItems();
    if (items.empty()) return false;
    const bool isStillThere = std::find(items.begin(), items.end(), _focused) != items.end();
    if (!isStillThere || !_focused->isFocused()) {
        // Shown again where it was, or first on the item a reader meets first: top, then left.
        MenuItemSprite* first = isStillThere ? _focused : items.front();
        if (!isStillThere)
            for (MenuItemSprite* item : items) {
                const Vec2 a = centreOf(item), b = centreOf(first);
                if (a.y > b.y + 1 || (std::fabs(a.y - b.y) <= 1 && a.x < b.x)) first = item;
            }
        focus(first);
        return true;
    }
    const Vec2 from = centreOf(_focused);
    MenuItemSprite* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (MenuItemSprite* item : items) {
        if (item == _focused) continue;
        float along = 0, aside = 0;
        measure(direction, from, centreOf(item), along, aside);
        if (along <= 1) continue;
        // Straight on counts more than near: a row's neighbour beats a closer item a row away.
        const float score = along + 2 * aside;
        if (score < bestScore) bestScore = score, best = item;
    }
    if (best) focus(best);
    return true;
}

bool MenuFocus::press()
{
    MenuItemSprite* item = getFocusedItem();
    if (!item) return false;
    // The press may replace the scene and free the screen that owns this focus.
    item->retain();
    item->activate();
    item->release();
    return true;
}

MenuItemSprite* MenuFocus::getFocusedItem() const
{
    if (!_focused || !_focused->isFocused() || !_focused->isRunning()) return nullptr;
    return _focused;
}

}  // namespace engine
