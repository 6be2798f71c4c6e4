// CollectionScene: the passenger collection of the customer service centre:
// every passenger type in one long strip, the types never carried as black
// silhouettes. Tapping a carried type colours it and pops up its profile box
// (name, description, quote, how many have been carried, head picture) above
// it; two arrows (or the wheel over the strip) slide the strip, which is cut
// off beside the vending machines. A title bar and six captioned signs laid
// out to the window's width head the hall. Owns the passenger list; the
// strip (inside its clip node), the signs, the buttons and the box are its
// children.
#pragma once

#include <vector>

#include "ui/BaseScene.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Array;
class ClipNode;
class Label;
class Sprite;
}  // namespace engine

class ListMenu;
class SpriteButton;

class CollectionScene : public BaseScene {
public:
    static CollectionScene* create();
    bool init() override;
    ~CollectionScene() override;

    void setupList();
    void onPassengerClick(engine::Ref* sender);
    void onBtnClick(engine::Ref* sender) override;
    // Over the strip's row, a notch presses the arrow that slides it that way.
    void wheelScrolled(float notches, const engine::Vec2& location) override;

    SpriteButton* getBackButton() const { return _backButton; }
    SpriteButton* getNextButton() const { return _nextButton; }
    SpriteButton* getPreviousButton() const { return _previousButton; }
    ListMenu* getStrip() const { return _strip; }
    engine::ClipNode* getStripClip() const { return _stripClip; }
    const std::vector<engine::Sprite*>& getSigns() const { return _signs; }
    engine::Sprite* getProfileBox() const { return _profileBox; }
    engine::Label* getNameLabel() const { return _nameLabel; }
    engine::Label* getCountLabel() const { return _countLabel; }
    engine::Sprite* getHeadPicture() const { return _headPicture; }

private:
    bool isOverStrip(engine::Vec2 windowPoint) const;
    // The signs in one row under the title bar, between the machines (their right and top
    // edges) and the window's right edge.
    void addSigns(float barHeight, engine::Vec2 machines);

    SpriteButton* _backButton = nullptr;  // children of the button menu
    SpriteButton* _nextButton = nullptr;
    SpriteButton* _previousButton = nullptr;
    engine::Array* _passengers = nullptr;  // of PassengerData, retained
    ListMenu* _strip = nullptr;            // child of the clip node
    engine::ClipNode* _stripClip = nullptr;  // child
    std::vector<engine::Sprite*> _signs;     // children
    engine::Sprite* _profileBox = nullptr;  // child, made on the first tap
    engine::Label* _nameLabel = nullptr;    // children of the box
    engine::Label* _descriptionLabel = nullptr;
    engine::Label* _quoteLabel = nullptr;
    engine::Label* _countLabel = nullptr;
    engine::Sprite* _headPicture = nullptr;
    float _wheelTravel = 0;  // notches not yet turned into a press
    ScreenAtlases _atlases;
};
