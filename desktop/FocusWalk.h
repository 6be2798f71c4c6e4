// FocusWalk: how the program's own player takes the keyboard's focus to a
// button. It finds the focus shown on the screen on top and the arrows that
// lead from the focused button to another, by the very moves the focus makes
// (MenuFocus::neighbour), so a button no arrows reach is found out. It reads
// the running scene and owns nothing.
#pragma once

#include "input/KeypadDelegate.h"

namespace engine {
class MenuFocus;
class MenuItemSprite;
class Node;
}  // namespace engine

class FocusWalk {
public:
    // The focus of a screen (BaseLayer) not covered by an overlay whose
    // focused button lies under `top`, the screen on top; null when none shows there.
    static const engine::MenuFocus* shownFocus(engine::Node* top);
    // Whether the screen `top` has a focus to show: it is a screen layer
    // (BaseLayer) or holds one.
    static bool hasFocus(const engine::Node* top);
    // The first arrow of the shortest way from the focused button to
    // `target`; false when the focus is on it already or no way leads there.
    static bool firstArrow(const engine::MenuFocus& focus, const engine::MenuItemSprite* target,
                           engine::Key& arrow);
};
