// ResultScene buttons: resting, going on (through the quiz now and then, or
// by Space and Enter) and the scene each leads to.
#include "scenes/ResultScene.h"

#include "base/Log.h"
#include "data/DataManager.h"
#include "data/LineData.h"
#include "data/Utils.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/SlideInTransition.h"
#include "scenes/QuizScene.h"
#include "scenes/ScreenExits.h"
#include "scenes/TotalResultScene.h"
#include "ui/SpriteButton.h"

void ResultScene::onBtnClick(engine::Ref* sender)
{
    if (sender == restButton) {
        if (!beginLeaving()) return;
        unloadAtlases();
        ScreenExits::toMainMenu();
        engine::log("release --- frame");
    } else if (sender == nextButton) {
        if (!beginLeaving()) return;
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
    engine::Director::getInstance()->pushScene(
        engine::SlideInTransition::create(0.4f, quiz, engine::SlideInTransition::Edge::right));
}

void ResultScene::endQuiz(engine::Ref* answer)
{
    if (hasEndedQuiz) return;
    hasEndedQuiz = true;
    engine::Director::getInstance()->popScene();
    goOn();
}

void ResultScene::goOn()
{
    unloadAtlases();
    engine::Scene* next = nullptr;
    if (!nextLine) {
        TotalResultScene* total = TotalResultScene::create();
        if (total && total->initWithStation(DataManager::getInstance()->getStationById(line->lineId))) next = total;
    } else {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("p6.plist");
        next = ScreenExits::upgradeScene(nextLine);
    }
    if (!next) {
        engine::log("ResultScene: the next screen could not be made; back to the main menu");
        ScreenExits::toMainMenu();
        return;
    }
    engine::Director::getInstance()->replaceScene(
        engine::SlideInTransition::create(0.2f, next, engine::SlideInTransition::Edge::right));
}

void ResultScene::unloadAtlases()
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile("p16.plist");
    frames->removeSpriteFramesFromFile("p7.plist");
    if (hasLoadedGameAtlas) {
        frames->removeSpriteFramesFromFile("ui.plist");
        hasLoadedGameAtlas = false;
    }
}
