// ResultScene buttons: resting, going on (through the quiz now and then, or
// by Space and Enter) and the scene each leads to.
#include "scenes/ResultScene.h"

#include "base/Log.h"
#include "data/DataManager.h"
#include "data/LineData.h"
#include "data/Utils.h"
#include "scenes/QuizScene.h"
#include "scenes/ScreenExits.h"
#include "scenes/TotalResultScene.h"
#include "ui/SpriteButton.h"

void ResultScene::onBtnClick(engine::Ref* sender)
{
    // Either button is acted on just when beginLeaving grants it, so the two share one departure:
    // a press on rest also shuts off go-on.
    if (sender == restButton) {
        if (!beginLeaving()) return;
        ScreenExits::leave(&atlases, ScreenExits::mainMenuScene, ScreenExits::Slide::back);
        engine::log("release --- frame");
    } else if (sender == nextButton) {
        if (!beginLeaving()) return;
        // The quiz comes up when the draw from 1 to 3 gives 1, the game earned at least one emblem
        // and a next stage exists; otherwise the board goes straight on.
        if (Utils::getRandom(1, 3) == 1 && emblems > 0 && nextLine) {
            showQuiz();
        } else {
            goOn();
        }
    }
}

bool ResultScene::keyPressed(engine::Key key)
{
    // A button the keyboard has focused is the one Enter presses.
    if (BaseLayer::keyPressed(key)) return true;
    if (key != engine::Key::space && key != engine::Key::enter) return false;
    if (nextButton && nextButton->isVisible()) nextButton->activate();
    // Space and Enter count as handled even while the button is still hidden, so an early press
    // does nothing here.
    return true;
}

bool ResultScene::beginLeaving()
{
    if (isLeaving) return false;
    isLeaving = true;
    return true;
}

void ResultScene::showQuiz()
{
    QuizScene* quiz = QuizScene::create();
    if (!quiz) {
        engine::log("ResultScene: no quiz to ask; going on");
        goOn();
        return;
    }
    quiz->setCallBack(this, engine::selector(&ResultScene::endQuiz));
    // Kept so that endQuiz can unload the quiz's atlases before the quiz is popped.
    shownQuiz = quiz;
    ScreenExits::push(quiz, ScreenExits::Slide::quiz);
}

void ResultScene::endQuiz(engine::Ref* answer)
{
    // A second answer would pop another scene, so it is dropped. The pop comes before goOn, whose
    // replacement is meant for the board and not the quiz. isLeaving is still set from the press
    // that opened the quiz.
    if (hasEndedQuiz) return;
    hasEndedQuiz = true;
    ScreenExits::pop(shownQuiz ? &shownQuiz->getAtlases() : nullptr);
    goOn();
}

void ResultScene::goOn()
{
    // This local hides the member stage, which counts the board's progress. The lambda captures
    // the two catalogue pointers by value and so needs nothing from the board.
    LineData* stage = line;
    LineData* next = nextLine;
    ScreenExits::leave(
        &atlases,
        [stage, next]() -> engine::Scene* {
            engine::Scene* scene = nullptr;
            if (!next) {
                TotalResultScene* total = TotalResultScene::create();
                // A total board that cannot be set up leaves scene null, which leads to the main
                // menu below.
                if (total && total->initWithStation(DataManager::getInstance()->getStationById(stage->lineId)))
                    scene = total;
            } else {
                scene = ScreenExits::upgradeScene(next);
            }
            if (scene) return scene;
            engine::log("ResultScene: the next screen could not be made; back to the main menu");
            return ScreenExits::mainMenuScene();
        },
        ScreenExits::Slide::forward);
}
