// ScreenPictures: what the program's own player sees of the screen shown:
// the buttons by the pictures they show, where things are in the window, and
// which screen is on top. It reads the running scene and owns nothing.
#pragma once

#include <string>

#include "base/Geometry.h"

namespace engine {
class MenuItemSprite;
class Node;
class SpriteFrame;
}  // namespace engine

class ScreenPictures {
public:
    // A node's centre in window pixels.
    static engine::Vec2 windowCentre(const engine::Node* node);
    static bool isOnScreen(engine::Vec2 at);
    // Whether the node and every ancestor are shown. Opacity does not count:
    // a tap area is an invisible button.
    static bool isShown(const engine::Node* node);
    // The first shown sprite under `node` showing the cached frame.
    static const engine::Node* findPicture(const engine::Node* node, const engine::SpriteFrame* frame);
    // The first shown, enabled menu item under `node` showing the picture
    // `name` (its own or one on it): the frame the language rule makes of the
    // name, else the frame of that very name, else a picture file of it.
    static engine::MenuItemSprite* findButton(engine::Node* node, const std::string& name);
    // The screen on top: the last shown screen laid over the running scene,
    // else the scene itself; `name` gets its class as run reports name
    // screens. Null while no scene runs or one slides in.
    static engine::Node* topScreen(std::string* name = nullptr);
    // Where a press on the picture `name` lands on `top`, the screen on top:
    // a button showing it, else a shown sprite showing it (the game screen's
    // own buttons are sprites); false when neither is on screen.
    static bool findPress(engine::Node* top, const std::string& name, engine::Vec2& at);
};
