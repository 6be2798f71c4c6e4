// TutorialScene: the picture book of eight tutorial pages over the main menu.
// Two arrows (or the arrow keys) page through them in a loop; back closes the book (also while a
// page is sliding: the close runs on the layer, which no page change removes).
// Closing clears the main menu's overlay-open flag. The page picture is a child.
#pragma once

#include <string>

#include "ui/BaseLayer.h"

namespace engine {
class Sprite;
}

class SpriteButton;

class TutorialScene : public BaseLayer {
public:
    static constexpr int pageCount = 8;

    static TutorialScene* create();
    bool init() override;

    void onBtnClick(engine::Ref* sender) override;
    // Left and right turn the page as the arrows do; the other keys move and
    // press the focus.
    bool keyPressed(engine::Key key) override;
    // Shows the current page after a page change.
    void updateTutorial();
    void close();

    // The page after `page` stepping by `step` (-1 or +1), wrapping round.
    static int pageAfter(int page, int step);
    // The picture file of a page (0-based) in the language in effect.
    static std::string pictureOf(int page);

    int getPageIndex() const { return pageIndex; }
    engine::Sprite* getPagePicture() const { return pagePicture; }
    SpriteButton* getBackButton() const { return backButton; }
    SpriteButton* getPreviousButton() const { return previousButton; }
    SpriteButton* getNextButton() const { return nextButton; }

private:
    // Sizes the page so that it keeps clear of the arrows beside it: a
    // window too narrow for both (4:3) shows the page smaller.
    void fitPage();

    SpriteButton* backButton = nullptr;
    SpriteButton* previousButton = nullptr;
    SpriteButton* nextButton = nullptr;
    engine::Sprite* pagePicture = nullptr;  // child
    int pageIndex = 0;
    bool closing = false;
};
