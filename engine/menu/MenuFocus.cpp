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

// An item's box in world space, as the focus sees it.
Rect boxOf(const MenuItemSprite* item)
{
    const Size size = item->getContentSize();
    const Vec2 a = item->convertToWorldSpace({0, 0});
    const Vec2 b = item->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// How far `to` lies along `direction` from `from`, and how far aside;
// along is 0 or less when it does not lie that way at all. `isInLine` says
// whether the two boxes overlap across the direction (the same row for left
// and right, the same column for up and down).
void measure(Key direction, const Rect& from, const Rect& to, float& along, float& aside, bool& isInLine)
{
    const float dx = to.getMidX() - from.getMidX();
    const float dy = to.getMidY() - from.getMidY();
    const bool isVertical = direction == Key::up || direction == Key::down;
    if (isVertical)
        isInLine = to.getMinX() < from.getMaxX() && from.getMinX() < to.getMaxX();
    else
        isInLine = to.getMinY() < from.getMaxY() && from.getMinY() < to.getMaxY();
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
    if (MenuItemSprite* next = neighbour(items, _focused, direction)) focus(next);
    return true;
}

MenuItemSprite* MenuFocus::neighbour(const std::vector<MenuItemSprite*>& items, const MenuItemSprite* from,
                                     Key direction)
{
    if (!from || !isDirection(direction)) return nullptr;
    const Rect start = boxOf(from);
    MenuItemSprite* best = nullptr;
    bool isBestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (MenuItemSprite* item : items) {
        if (item == from) continue;
        float along = 0, aside = 0;
        bool isInLine = false;
        measure(direction, start, boxOf(item), along, aside, isInLine);
        // Beside the row (or column), only what lies more that way than aside:
        // at a row's end the focus stays rather than jump to a far corner.
        if (along <= 1 || (!isInLine && along < aside)) continue;
        // An item in line (the same row, the same column) beats one beside
        // it, so a row is walked to its end before the focus changes rows;
        // among equals, straight on counts more than near.
        const float score = along + 2 * aside;
        if (isInLine > isBestInLine || (isInLine == isBestInLine && score < bestScore))
            bestScore = score, best = item, isBestInLine = isInLine;
    }
    return best;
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
