// SpriteButton: the button of every screen, a sprite menu item that grows
// by a fifth about its centre while pressed and plays "click.mp3" when it
// fires. Its images are children it owns; its target is borrowed.
//
// Use, inside an engine Menu (Menu::create({...})):
//     _backButton = SpriteButton::create("button_back_zh.png", this, selector(&MyScene::onBtnClick));
// The name is a frame of a loaded atlas (the language rule of frame names
// applies) or else a picture file. Made from nodes without a selected image,
// the button tints its normal image light blue while pressed instead.
#pragma once

#include <string>

#include "base/Selector.h"
#include "menu/MenuItemSprite.h"

class SpriteButton : public engine::MenuItemSprite {
public:
    // Null, after an "Invalid spriteFrameName" assertion, when the name is
    // neither a frame nor a picture file.
    static SpriteButton* create(const std::string& name, engine::Ref* target, engine::Selector selector);
    static SpriteButton* create(engine::Node* normal, engine::Node* selected, engine::Ref* target,
                                engine::Selector selector);
    static SpriteButton* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                engine::Ref* target, engine::Selector selector);

    // The pressed tint of a button without a selected image.
    static constexpr engine::Color3B pressedTint{181, 222, 236};

    void activate() override;
    void select() override;
    void unselect() override;
};
