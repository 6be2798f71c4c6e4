// VirtualItemScene: the souvenir list of the customer service centre, three
// rows at a time. A souvenir opens once the emblem total reaches what it
// needs; the opening is saved, so an open souvenir stays open. An open row's
// browse button lays a ViewItemScene card over this scene; a closed row shows
// the emblems it needs on a disabled button. While a card is open this scene
// ignores its buttons, its back key and the other rows. Owns the souvenir
// list; the list view and the buttons are its children.
#pragma once

#include "ui/BaseScene.h"
#include "ui/ScreenAtlases.h"
#include "widgets/ListViewDelegate.h"

namespace engine {
class Array;
class Label;
class ListView;
class Node;
class Sprite;
}  // namespace engine

class SpriteButton;
class VirtualItem;

class VirtualItemScene : public BaseScene, public engine::ListViewDelegate {
public:
    static VirtualItemScene* create();
    bool init() override;
    ~VirtualItemScene() override;

    void updateCoin();
    void onBtnClick(engine::Ref* sender) override;
    void changePange(bool up);
    // The content of one row: box, name, small picture, and its browse or unlock button.
    engine::Node* getItemSprite(int row);
    // Opens the card of the row whose button was pressed (the button's tag).
    void viewItem(engine::Ref* sender);

    // Whether the souvenir is open: its emblems reached now or its opening saved before.
    static bool isOpen(const VirtualItem* item, int emblemTotal);
    // Saves the opening of every souvenir the emblem total reaches and that
    // was not saved yet, flushing once when there was any; how many were new.
    static int saveOpenings(engine::Array* items, int emblemTotal);

    int numberOfCells(engine::ListView* listView) override;
    engine::ListViewCell* cellForRow(engine::ListView* listView, int row) override;
    void didClickCellAtRow(engine::ListView* listView, int row) override {}
    void didScrollToRow(engine::ListView* listView, int row) override;

    engine::ListView* getListView() const { return _listView; }
    SpriteButton* getBackButton() const { return _backButton; }
    SpriteButton* getUpButton() const { return _upButton; }
    SpriteButton* getDownButton() const { return _downButton; }
    engine::Array* getSouvenirs() const { return _souvenirs; }
    int getFirstRow() const { return _firstRow; }

private:
    void updatePagingButtons(int target);
    // How wide a row's box is on the window.
    static float rowBoxWidth();
    // Shrinks the staff's speech bubble and greeting about the bubble's
    // centre until the bubble ends left of `rowsLeft`.
    static void fitBubbleBeside(engine::Sprite* bubble, engine::Sprite* greeting, float rowsLeft);

    engine::ListView* _listView = nullptr;  // child
    SpriteButton* _backButton = nullptr;    // children of the button menu
    engine::Label* _emblemLabel = nullptr;  // child
    engine::Array* _souvenirs = nullptr;    // of VirtualItem, retained
    SpriteButton* _upButton = nullptr;
    SpriteButton* _downButton = nullptr;
    int _firstRow = 0;
    ScreenAtlases _atlases;
};
