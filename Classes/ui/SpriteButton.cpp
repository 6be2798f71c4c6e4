/*
 * Builds a menu item from a picture name or from ready nodes, and adds a click sound and a pressed
 * look to the engine's item. The create overloads all end in the one taking three images; the
 * named one prepares an enlarged second sprite first.
 */
#include "ui/SpriteButton.h"

#include "audio/AudioEngine.h"
#include "base/Assert.h"
#include "base/Create.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Sprite.h"

using namespace engine;

SpriteButton* SpriteButton::create(const std::string& name, Ref* target, Selector selector)
{
    const bool isFrame =
        SpriteFrameCache::getInstance()->getSpriteFrameByName(Sprite::resolveFrameName(name));
    Sprite* normal = isFrame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    Sprite* selected = isFrame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    if (!normal || !selected) {
        ENGINE_ASSERT(false, "Invalid spriteFrameName: %s", name.c_str());
        return nullptr;
    }
    // Item images hang from their lower left corner: a fifth larger, the
    // picture moves back by a tenth of each side to keep its centre.
    const Size size = selected->getContentSize();
    // A 100 by 50 picture grows to 120 by 60 and moves by (-10, -5), so its centre stays at (50,
    // 25).
    selected->setScale(1.2f);
    selected->setPosition(-0.1f * size.width, -0.1f * size.height);
    return create(normal, selected, target, selector);
}

SpriteButton* SpriteButton::create(Node* normal, Node* selected, Ref* target, Selector selector)
{
    return create(normal, selected, nullptr, target, selector);
}

SpriteButton* SpriteButton::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                   Selector selector)
{
    return createObject<SpriteButton>(normal, selected, disabled, target, selector);
}

void SpriteButton::activate()
{
    // Checked before the sound, so that a disabled button stays silent.
    if (!isEnabled()) return;
    AudioEngine::getInstance()->playEffect("click.mp3");
    MenuItemSprite::activate();
}

void SpriteButton::select()
{
    if (!getSelectedImage()) getNormalImage()->setColor(pressedTint);
    MenuItemSprite::select();
}

void SpriteButton::unselect()
{
    // The normal image ends up white, whatever colour it had before the press.
    if (!getSelectedImage()) getNormalImage()->setColor(Color3B::white());
    MenuItemSprite::unselect();
}
