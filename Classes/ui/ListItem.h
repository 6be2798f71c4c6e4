// ListItem: an entry of a ListMenu, a sprite menu item that carries a data
// record and can show a selection effect. The record is borrowed (the
// catalogue or the screen owns it); the effect node is a child of the item.
//
// An entry of its own derives, builds its images from the data in init()
// and makes itself with createWithData:
//     LineItem* LineItem::create(LineData* line) { return createWithData<LineItem>(line); }
//     bool LineItem::init() { ...; return initWithImages(normal, selected, nullptr); }
// The screen adds it to its ListMenu and sets its target and selector; the
// handler reads the record with static_cast<LineData*>(sender->getData()).
// One node may serve as both the normal and the selected image.
#pragma once

#include <new>

#include "menu/MenuItemSprite.h"

class ListItem : public engine::MenuItemSprite {
public:
    // A plain entry from images; any but the normal one may be null.
    static ListItem* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled);
    bool initWithImages(engine::Node* normal, engine::Node* selected, engine::Node* disabled);

    virtual engine::Ref* getData() const { return _data; }
    virtual void setData(engine::Ref* data) { _data = data; }
    // The node to drag for this entry; the base one logs "drag" and has none.
    virtual engine::Node* getDragIcon();

    // Adds `effect` at the centre of the normal image, hidden, and keeps its
    // scale: selecting the entry shows it 1.1 times larger, easing back in 0.2 s.
    void setSelectedEffect(engine::Node* effect);
    engine::Node* getSelectedEffect() const { return _selectedEffect; }
    // A node (borrowed) hidden while the entry is dragged.
    void setDragHiddenNode(engine::Node* node) { _dragHiddenNode = node; }
    void onDragStart();
    void onDragEnd();

    // Selecting a selected entry changes nothing (the effect does not replay).
    void select() override;
    void unselect() override;

protected:
    // Allocates an Item, hands it the record, runs its init() and
    // autoreleases it; null when init fails.
    template <class Item>
    static Item* createWithData(engine::Ref* data)
    {
        Item* item = new (std::nothrow) Item();
        if (!item) return nullptr;
        item->setData(data);
        if (!item->init()) {
            item->release();
            return nullptr;
        }
        item->autorelease();
        return item;
    }

private:
    engine::Ref* _data = nullptr;             // borrowed
    engine::Node* _selectedEffect = nullptr;  // child
    float _effectScale = 1;
    engine::Node* _dragHiddenNode = nullptr;  // borrowed
};
