// MenuItemSprite: a menu entry shown by one of up to three image nodes
// (normal, selected, disabled), which it keeps as children. Selecting it
// (the finger is on it) shows the selected image, disabling it the disabled
// one, each falling back to the normal image when missing. Hovering it (the
// desktop pointer rests on it) grows the normal image slightly about its
// centre, so a button shows it can be pressed; the keyboard's focus shows
// the same growth inside a frame of the game's yellow and ink. Activating it
// calls the selector on the target with the item as sender. One node may
// serve as two of the images. The target is
// borrowed: it must outlive the item or clear it with setTarget.
#pragma once

#include "base/Selector.h"
#include "scene/Node.h"

namespace engine {

class MenuItemSprite : public Node {
public:
    // Any image but the normal one may be null.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage, Ref* target,
                                  Selector selector);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Ref* target, Selector selector);
    bool init(Node* normalImage, Node* selectedImage, Node* disabledImage, Ref* target, Selector selector);
    MenuItemSprite() = default;

    // Each image is anchored at its lower left corner and keeps its
    // position; the item's content size follows the normal image.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void setTarget(Ref* target, Selector selector);
    Ref* getTarget() const { return _target; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _isEnabled; }
    bool isSelected() const { return _isSelected; }
    void setHovered(bool hovered);
    bool isHovered() const { return _isHovered; }
    // The keyboard's or gamepad's focus (MenuFocus): shown as the hover's
    // growth inside a frame that shows on a button of any colour.
    void setFocused(bool focused);
    bool isFocused() const { return _isFocused; }

    virtual void select();
    virtual void unselect();
    // Calls the selector when the item is enabled. The item and its target
    // stay alive through the call, even if it replaces the scene.
    virtual void activate();

    // The item's own rectangle in its parent's space, for hit tests.
    Rect getRect() const { return getBoundingBox(); }

    // The focus's frame as a new node, for whatever else takes a keyboard's
    // highlight: a ring of the game's yellow inside one of its ink, each
    // `thickness` wide, round `box` (in the space of the node it joins).
    static Node* createFocusFrame(const Rect& box, float thickness);

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();
    void showHover(bool shown);
    void showFocusFrame(bool shown);

    Node* _normalImage = nullptr;    // child
    Node* _selectedImage = nullptr;  // child
    Node* _disabledImage = nullptr;  // child
    Ref* _target = nullptr;          // borrowed
    Selector _selector = nullptr;
    bool _isEnabled = true;
    bool _isSelected = false;
    bool _isHovered = false;
    bool _isFocused = false;
    Node* _focusFrame = nullptr;  // child while the focus shows
    // The normal image's own scale and position while the hover grows it.
    bool _isHoverShown = false;
    Vec2 _restingScale;
    Vec2 _restingPosition;
};

}  // namespace engine
