// ViewAnswerScene: the panel with a quiz question's explanation, slid in over
// the quiz after an answer; its understood button slides it away again. While
// it is open (an overlay of the quiz's scene) the quiz's continue button is
// ignored, and the keyboard's focus goes over its own button only.
#pragma once

#include "ui/BaseLayer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class QuizData;
class SpriteButton;

class ViewAnswerScene : public BaseLayer {
public:
    static ViewAnswerScene* create();
    bool init() override;
    // The explanation of `quiz` in the current language.
    bool initWithItem(QuizData* quiz);
    void onBtnClick(engine::Ref* sender);
    // Back to the quiz: the menu music, the panel removed.
    void close();

    SpriteButton* getUnderstoodButton() const { return understoodButton; }

private:
    SpriteButton* understoodButton = nullptr;  // child of the menu
    engine::Sprite* answerBox = nullptr;       // child
    engine::Menu* menu = nullptr;              // child of the box
    bool isClosing = false;
};
