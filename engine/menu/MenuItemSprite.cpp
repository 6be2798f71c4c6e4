/*
 * Shows one of a menu item's images according to its enabled, selected, hovered and focused flags.
 * The setters for these flags store the new value and then call updateImages, which alone decides
 * which image is visible, whether it is grown and whether the focus frame is round it. The growth
 * is applied straight to the normal image's scale and position, so the resting values are saved
 * first and put back before that image is replaced. The frame is measured from those saved values
 * and is therefore built after the growth.
 */
#include "menu/MenuItemSprite.h"

#include <algorithm>
#include <cmath>

#include "base/Create.h"
#include "scene/ColorLayer.h"

namespace engine {

namespace {

// How much a hovered item's picture grows.
constexpr float hoverScale = 1.05f;
// The focus frame: the game's warm yellow inside its ink, so that it shows on light and dark
// screens and round buttons of any colour, yellow ones too.
constexpr Color4B focusInner{255, 197, 12, 255};
constexpr Color4B focusOuter{6, 45, 83, 255};

// A ring of `thickness` just inside `box`, in the item's space.
void addRing(Node* frame, Rect box, float thickness, Color4B color)
{
    // The top and bottom bars take the full width and the side bars fit between them, so no corner
    // is covered twice. With a box 40 high and a thickness of 2, the side bars are 36 high.
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    const Rect bars[] = {{x, y, w, thickness},
                         {x, y + h - thickness, w, thickness},
                         {x, y + thickness, thickness, h - 2 * thickness},
                         {x + w - thickness, y + thickness, thickness, h - 2 * thickness}};
    for (const Rect& bar : bars) {
        ColorLayer* layer = ColorLayer::create(color, bar.size.width, bar.size.height);
        layer->setPosition(bar.origin);
        frame->addChild(layer);
    }
}

}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       Ref* target, Selector selector)
{
    return createObject<MenuItemSprite>(normalImage, selectedImage, disabledImage, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Ref* target, Selector selector)
{
    return create(normalImage, selectedImage, nullptr, target, selector);
}

// Fails without a normal image, because the other states fall back to it and the content size
// comes from it.
bool MenuItemSprite::init(Node* normalImage, Node* selectedImage, Node* disabledImage, Ref* target,
                          Selector selector)
{
    if (!Node::init() || !normalImage) return false;
    setAnchorPoint({0.5f, 0.5f});
    setTarget(target, selector);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image)
{
    if (image == slot) return;
    // The growth is undone while _normalImage still names the grown node; after the swap the saved
    // scale and position would be written to the wrong one. updateImages grows the new image again
    // if the flags still ask for it.
    showHover(false);
    Node* previous = slot;
    // The slot is a reference to one of the three members, so it has to change before they are
    // compared with the previous node; otherwise that node would always seem to be held.
    slot = image;
    // One node may stand for two states (an entry that looks the same when
    // selected): it stays a child while any slot still holds it.
    const bool isStillHeld =
        previous == _normalImage || previous == _selectedImage || previous == _disabledImage;
    if (previous && !isStillHeld) removeChild(previous, true);
    if (image) {
        image->setAnchorPoint({0, 0});
        if (image->getParent() != this) addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(_normalImage, image);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(_selectedImage, image);
}
void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(_disabledImage, image);
}

void MenuItemSprite::setTarget(Ref* target, Selector selector)
{
    _target = target;
    _selector = selector;
}

// Disabling hides the growth and the frame but leaves the hover and focus flags set, so both
// return when the item is enabled again.
void MenuItemSprite::setEnabled(bool enabled)
{
    _isEnabled = enabled;
    updateImages();
}

void MenuItemSprite::select()
{
    _isSelected = true;
    updateImages();
}

void MenuItemSprite::unselect()
{
    _isSelected = false;
    updateImages();
}

void MenuItemSprite::setHovered(bool hovered)
{
    if (hovered == _isHovered) return;
    _isHovered = hovered;
    updateImages();
}

void MenuItemSprite::setFocused(bool focused)
{
    if (focused == _isFocused) return;
    _isFocused = focused;
    updateImages();
}

void MenuItemSprite::showHover(bool shown)
{
    // Without this check a second call to show it would save the grown values as the resting ones,
    // and the picture would grow by another 5 percent.
    if (shown == _isHoverShown || !_normalImage) return;
    _isHoverShown = shown;
    if (shown) {
        _restingScale = {_normalImage->getScaleX(), _normalImage->getScaleY()};
        _restingPosition = _normalImage->getPosition();
        const Size size = _normalImage->getContentSize();
        _normalImage->setScaleX(_restingScale.x * hoverScale);
        _normalImage->setScaleY(_restingScale.y * hoverScale);
        // The image is anchored at its lower left corner, so growing about the centre means moving
        // it back by half the added size. A picture 200 wide at scale 1 becomes 210 wide and moves
        // 5 to the left.
        _normalImage->setPosition(_restingPosition.x - size.width * _restingScale.x * (hoverScale - 1) / 2,
                                  _restingPosition.y - size.height * _restingScale.y * (hoverScale - 1) / 2);
    } else {
        _normalImage->setScaleX(_restingScale.x);
        _normalImage->setScaleY(_restingScale.y);
        _normalImage->setPosition(_restingPosition);
    }
}

void MenuItemSprite::activate()
{
    if (!_isEnabled || !_target || !_selector) return;
    // The target is kept in a local because the selector may call setTarget, and because the item
    // itself may be gone after its own release; the last release must still reach the object that
    // was retained.
    Ref* target = retained(_target);
    retain();
    (target->*_selector)(this);
    release();
    target->release();
}

void MenuItemSprite::updateImages()
{
    Node* shown = _normalImage;
    if (!_isEnabled && _disabledImage)
        shown = _disabledImage;
    else if (_isEnabled && _isSelected && _selectedImage)
        shown = _selectedImage;
    // When one node fills two slots, both passes compare it with the same shown node and give the
    // same answer.
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->setVisible(image == shown);
    // Only the normal image is ever grown, so a selected item, or a disabled one that falls back
    // to its normal image, stays at rest.
    const bool isRaised = (_isHovered || _isFocused) && _isEnabled && !_isSelected && shown == _normalImage;
    showHover(isRaised);
    showFocusFrame(isRaised && _isFocused);
}

Node* MenuItemSprite::createFocusFrame(const Rect& box, float thickness)
{
    // The inner ring lies just outside the box and the outer ring just outside that one. For a box
    // 100 wide and a thickness of 3, the rings are 106 and 112 wide.
    const Rect inner{box.origin.x - thickness, box.origin.y - thickness, box.size.width + 2 * thickness,
                     box.size.height + 2 * thickness};
    Node* frame = Node::create();
    addRing(frame,
            {inner.origin.x - thickness, inner.origin.y - thickness, inner.size.width + 2 * thickness,
             inner.size.height + 2 * thickness},
            thickness, focusOuter);
    addRing(frame, inner, thickness, focusInner);
    return frame;
}

// Builds the frame anew on each call that shows it, so it follows a changed image. It reads the
// resting scale and position, which showHover must have saved beforehand.
void MenuItemSprite::showFocusFrame(bool shown)
{
    if (_focusFrame) removeChild(_focusFrame, true);
    _focusFrame = nullptr;
    if (!shown) return;
    // Round the grown picture, a little apart from it.
    const Size size = _normalImage->getContentSize();
    const float width = size.width * _restingScale.x * hoverScale,
                height = size.height * _restingScale.y * hoverScale;
    // The frame is 4 percent of the grown height, but at least 2 thick: a picture 100 high grows
    // to 105 and gets 4, while one 40 high would get 1.68 and is given 2.
    const float thickness = std::max(2.0f, std::round(height * 0.04f));
    const float gap = thickness;
    const Rect box{_restingPosition.x - size.width * _restingScale.x * (hoverScale - 1) / 2 - gap,
                   _restingPosition.y - size.height * _restingScale.y * (hoverScale - 1) / 2 - gap,
                   width + 2 * gap, height + 2 * gap};
    _focusFrame = createFocusFrame(box, thickness);
    addChild(_focusFrame, -1);
}

}  // namespace engine
