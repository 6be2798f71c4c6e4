// DoYouKnowScene: the did-you-know card of a souvenir, laid over its
// souvenir card: a heading, the fact's title and text and an understood
// button that slides it away. Once closing it ignores its button and the
// back key.
#pragma once

#include "ui/BaseLayer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class SpriteButton;
class VirtualItem;

class DoYouKnowScene : public BaseLayer {
public:

    static DoYouKnowScene* create();
    bool initWithItem(VirtualItem* item);
    void onBtnClick(engine::Ref* sender) override;
    // Removes the layer from its parent and clears the fact-open flag.
    void close();

    SpriteButton* getUnderstoodButton() const { return _understoodButton; }
    engine::Sprite* getCard() const { return _card; }

private:
    SpriteButton* _understoodButton = nullptr;  // child of the menu
    engine::Sprite* _card = nullptr;            // child
    engine::Menu* _menu = nullptr;              // child of the card
    bool _isClosing = false;
};
