// QuizScene: one multiple-choice question from the bundle's quiz section,
// asked after some games. Choosing an answer marks it, greys the wrong ones,
// lets the person react and opens the explanation; the continue button hands
// control back to the caller (its callback gets "0": the quiz awards
// nothing) or, without one, goes to the main menu. The explanation is an
// overlay of the scene; the keyboard's and gamepad's focus goes over the
// answers and the continue button. Owns the question it asks; retains the
// callback target.
#pragma once

#include <vector>

#include "base/Selector.h"
#include "ui/BaseScene.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Array;
class Label;
class Sprite;
}  // namespace engine

class ListMenu;
class QuizData;
class SpriteButton;

class QuizScene : public BaseScene {
public:
    // Null when the quiz section holds no question that can be asked (none,
    // or none with its answer among the four options): the caller goes on
    // without it.
    static QuizScene* create();
    bool init() override;
    ~QuizScene() override;

    // The callback takes one object, the result text.
    void setCallBack(engine::Ref* target, engine::Selector selector);
    void onItemClick(engine::Ref* sender);
    void showAnswer();
    // The continue button; ignored while the explanation, an overlay, is open.
    void onBtnClick(engine::Ref* sender) override;

    // The questions of `quizzes` (QuizData) that can be asked in the current
    // language.
    static std::vector<QuizData*> askableQuizzes(engine::Array* quizzes);

    QuizData* getQuiz() const { return quiz; }
    ListMenu* getAnswerList() const { return answerList; }
    SpriteButton* getContinueButton() const { return continueButton; }
    const ScreenAtlases& getAtlases() const { return atlases; }
    engine::Sprite* getPerson() const { return person; }
    engine::Sprite* getOffice() const { return office; }

private:
    SpriteButton* continueButton = nullptr;  // child of the scene's menu
    engine::Label* questionLabel = nullptr;  // child of the office
    engine::Sprite* office = nullptr;        // child
    engine::Sprite* person = nullptr;        // child of the office
    ListMenu* answerList = nullptr;          // child of the office
    QuizData* quiz = nullptr;                // retained
    int quizResult = 0;
    int answerId = 0;
    engine::Selector callbackSelector = nullptr;
    engine::Ref* callbackTarget = nullptr;  // retained
    bool hasAnswered = false;
    bool hasContinued = false;
    ScreenAtlases atlases;  // its own, without the result board's it shares
};
