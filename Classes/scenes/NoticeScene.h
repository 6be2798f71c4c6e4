// NoticeScene: the notice board of the passenger bylaws, one page per kind
// of misbehaviour (its picture, page number, rule and warning). An overlay
// in two forms: browsing (passenger id 0, from the customer service centre:
// title bar, back button, arrows) and in-game (a bad passenger's id, over the
// paused game: the board pops up on that type's page and a tap anywhere
// closes it, calling back the game once). The caller creates it, calls
// initWithPassengerID (and in the game, setCallBack) and adds it as a child.
// It keeps the bylaw atlas loaded until the last notice is destroyed.
#pragma once

#include <string>

#include "base/Selector.h"
#include "ui/BaseLayer.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Array;
class Label;
class Sprite;
}  // namespace engine

class SpriteButton;

class NoticeScene : public BaseLayer {

public:
    static NoticeScene* create();
    ~NoticeScene() override;

    bool initWithPassengerID(int id);
    // Called once, with a null sender, when the board starts closing. The
    // target is borrowed: the game screen that opened the notice.
    void setCallBack(engine::Ref* target, engine::Selector selector);
    // Shows the current page.
    void updateNotice();
    void onBtnClick(engine::Ref* sender) override;
    // Removes the layer from its parent and clears the notice-open flag.
    void close();

    int getPageIndex() const { return _pageIndex; }
    int getPageCount() const;
    bool isClosing() const { return _isClosing; }
    SpriteButton* getBackButton() const { return _backButton; }
    SpriteButton* getCloseAnywhereButton() const { return _closeAnywhereButton; }
    SpriteButton* getPreviousButton() const { return _previousButton; }
    SpriteButton* getNextButton() const { return _nextButton; }
    engine::Sprite* getBoard() const { return _board; }
    engine::Sprite* getBehaviourPicture() const { return _behaviourPicture; }
    engine::Sprite* getPageNumber() const { return _pageNumber; }
    engine::Label* getRuleLabel() const { return _ruleLabel; }
    engine::Sprite* getFigure() const { return _figure; }
    engine::Sprite* getBanSign() const { return _banSign; }
    // "Tap to close" under the board in the game form; null in the browsing form.
    engine::Label* getCloseHint() const { return _closeHint; }

private:
    void showFrame(engine::Sprite* sprite, const char* format, const std::string& text);
    void placeArrows(float boardLeft);

    SpriteButton* _backButton = nullptr;  // children of the button menu
    SpriteButton* _closeAnywhereButton = nullptr;
    SpriteButton* _previousButton = nullptr;
    SpriteButton* _nextButton = nullptr;
    engine::Sprite* _behaviourPicture = nullptr;  // children of the board
    engine::Sprite* _pageNumber = nullptr;
    engine::Label* _ruleLabel = nullptr;
    engine::Label* _warningLabel = nullptr;
    engine::Sprite* _figure = nullptr;
    engine::Sprite* _banSign = nullptr;
    engine::Label* _closeHint = nullptr;
    engine::Sprite* _board = nullptr;  // child
    engine::Array* _pages = nullptr;   // of PassengerData, retained
    int _pageIndex = 0;
    engine::Selector _callBackSelector = nullptr;
    engine::Ref* _callBackTarget = nullptr;  // borrowed
    bool _isClosing = false;
    ScreenAtlases _atlases;  // the bylaw atlas, unloaded by the last notice to go
};
