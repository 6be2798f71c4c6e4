// ViewItemScene: the card of one souvenir laid over the souvenir list: its
// picture, name and description, an understood button that slides the card
// away and a do-you-know button that lays the fact card (DoYouKnowScene) over
// it. The souvenir record is borrowed from the list, which outlives the card.
// While the fact card is open, or once it is closing, the card ignores its
// buttons and the back key.
#pragma once

#include "ui/BaseLayer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class SpriteButton;
class VirtualItem;

class ViewItemScene : public BaseLayer {
public:

    static ViewItemScene* create();
    bool initWithItem(VirtualItem* item);
    void onBtnClick(engine::Ref* sender) override;
    // Removes the layer from its parent and clears the view-open flag.
    void close();

    SpriteButton* getUnderstoodButton() const { return _understoodButton; }
    SpriteButton* getDoYouKnowButton() const { return _doYouKnowButton; }
    engine::Sprite* getCard() const { return _card; }
    bool isClosing() const { return _isClosing; }

private:
    SpriteButton* _understoodButton = nullptr;  // children of the menu
    SpriteButton* _doYouKnowButton = nullptr;
    VirtualItem* _item = nullptr;  // borrowed
    engine::Sprite* _card = nullptr;  // child
    engine::Menu* _menu = nullptr;    // child of the card
    bool _isClosing = false;
};
