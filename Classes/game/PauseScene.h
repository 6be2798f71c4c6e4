// PauseScene: the pause overlay laid over a frozen game: a board saying the
// game rests, with End (leave for the main menu, nothing saved) and Continue
// (resume, also the back key, P, Space and Enter). The callback target is the game screen below
// it, borrowed: the overlay is a child of that screen's scene.
#pragma once

#include "base/Selector.h"
#include "ui/BaseLayer.h"

namespace engine {
class Sprite;
}

class SpriteButton;

class PauseScene : public BaseLayer {
public:
    static PauseScene* create();
    bool init() override;

    // Called with a null sender when Continue closes the overlay.
    void setCallBack(engine::Ref* target, engine::Selector selector);
    void onBtnClick(engine::Ref* sender) override;
    // P, Space and Enter press Continue: the key that paused the game resumes it.
    bool keyPressed(engine::Key key) override;
    // Ends the overlay once its board has slid away.
    void close();

    SpriteButton* endButton = nullptr;       // child of the board's menu
    SpriteButton* continueButton = nullptr;  // child of the board's menu
    engine::Ref* pressedButton = nullptr;    // the button that closed it, borrowed
    engine::Sprite* popup = nullptr;         // child

private:
    engine::Selector _callbackSelector = nullptr;
    engine::Ref* _callbackTarget = nullptr;  // borrowed: the game screen
};
