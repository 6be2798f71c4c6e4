/*
 * Tells which button holds the keyboard's focus on the screen on top, and which single arrow to
 * press next to bring it to another button. shownFocus supplies the focus that firstArrow starts
 * from, while hasFocus answers the simpler question whether a screen can show one. Nothing is kept
 * between calls, so each answer holds only for the scene as it stands.
 */
#include "FocusWalk.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "menu/MenuFocus.h"
#include "menu/MenuItemSprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/BaseLayer.h"

using engine::Key;
using engine::MenuItemSprite;
using engine::Node;

namespace {

bool isUnder(const Node* node, const Node* ancestor)
{
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

const engine::MenuFocus* findShown(const Node* node, const Node* top)
{
    // A layer under an overlay is passed over, yet its children are still searched, as the overlay
    // may hang below it.
    if (const auto* layer = dynamic_cast<const BaseLayer*>(node); layer && !layer->isUnderOverlay()) {
        const MenuItemSprite* focused = layer->getFocus().getFocusedItem();
        if (focused && isUnder(focused, top)) return &layer->getFocus();
    }
    for (const Node* child : node->getChildren())
        if (const engine::MenuFocus* found = findShown(child, top)) return found;
    return nullptr;
}

}  // namespace

const engine::MenuFocus* FocusWalk::shownFocus(Node* top)
{
    // The search starts at the scene, not at `top`, because the layer owning the focus may be an
    // ancestor of `top`.
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && top ? findShown(scene, top) : nullptr;
}

bool FocusWalk::hasFocus(const Node* top)
{
    if (!top || dynamic_cast<const BaseLayer*>(top)) return top != nullptr;
    const std::vector<Node*>& children = top->getChildren();
    return std::any_of(children.begin(), children.end(),
                       [](const Node* child) { return dynamic_cast<const BaseLayer*>(child) != nullptr; });
}

bool FocusWalk::firstArrow(const engine::MenuFocus& focus, const MenuItemSprite* target, Key& arrow)
{
    const MenuItemSprite* start = focus.getFocusedItem();
    const std::vector<MenuItemSprite*> items = focus.findItems();
    if (!start || start == target || std::find(items.begin(), items.end(), target) == items.end())
        return false;
    // Breadth first over the buttons, each remembering the arrow that left the start.
    std::map<const MenuItemSprite*, Key> firstOf;
    std::deque<const MenuItemSprite*> queue{start};
    // Marks the start as visited; the arrow stored is a filler that is not read, since neighbours
    // of the start take their own direction.
    firstOf[start] = Key::down;
    while (!queue.empty()) {
        const MenuItemSprite* at = queue.front();
        queue.pop_front();
        for (Key direction : {Key::up, Key::down, Key::left, Key::right}) {
            const MenuItemSprite* next = engine::MenuFocus::neighbour(items, at, direction);
            if (!next || firstOf.count(next)) continue;
            // If B lies right of the start and C below B, B stores right and C inherits it, so the
            // arrow returned for C is right.
            firstOf[next] = at == start ? direction : firstOf[at];
            if (next == target) {
                arrow = firstOf[next];
                return true;
            }
            queue.push_back(next);
        }
    }
    return false;
}
