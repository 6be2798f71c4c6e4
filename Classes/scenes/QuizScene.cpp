/*
 * Picks a random question that can be asked, shows it with four answers and reacts to the first
 * answer chosen. init does the choosing and the layout; onItemClick judges the answer by comparing
 * its number with answerId, then opens the explanation through showAnswer. onBtnClick ends the
 * scene, either through the call-back or by leaving for the main menu. hasAnswered and
 * hasContinued each let their step happen once.
 */
#include "scenes/QuizScene.h"

#include <algorithm>
#include <vector>

#include "actions/MoveTo.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Create.h"
#include "base/Log.h"
#include "base/String.h"
#include "data/DataManager.h"
#include "data/LocalizedString.h"
#include "data/QuizData.h"
#include "data/SaveKey.h"
#include "data/Utils.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/QuizItem.h"
#include "scenes/ScreenExits.h"
#include "scenes/ViewAnswerScene.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/ListMenu.h"
#include "ui/SpriteButton.h"

namespace {

// Returns a reference into the quiz, so it lasts no longer than the quiz does. A number outside 1
// to 3 gives the fourth option.
const std::string& optionText(const QuizData& quiz, int number, bool english)
{
    switch (number) {
    case 1: return english ? quiz.option1En : quiz.option1;
    case 2: return english ? quiz.option2En : quiz.option2;
    case 3: return english ? quiz.option3En : quiz.option3;
    default: return english ? quiz.option4En : quiz.option4;
    }
}

}  // namespace

QuizScene* QuizScene::create()
{
    return engine::createObject<QuizScene>();
}

// The pointers returned are borrowed from the array, so a caller that keeps one must retain it. A
// null array gives an empty list, and entries that are not QuizData are passed over.
std::vector<QuizData*> QuizScene::askableQuizzes(engine::Array* quizzes)
{
    std::vector<QuizData*> askable;
    if (!quizzes) return askable;
    const bool english = isEnglishInEffect();
    for (engine::Ref* object : *quizzes) {
        auto* candidate = dynamic_cast<QuizData*>(object);
        if (!candidate) continue;
        // The question is judged in the language in effect, so a quiz with a title in one language
        // can be askable there and left out in the other.
        const std::string& question = english ? candidate->titleEn : candidate->title;
        if (candidate->answerId < 1 || candidate->answerId > 4 || question.empty()) {
            engine::log("QuizScene: quiz %d has no question or an answer outside 1 to 4; left out", candidate->quizId);
            continue;
        }
        askable.push_back(candidate);
    }
    return askable;
}

bool QuizScene::init()
{
    if (!BaseScene::init()) return false;
    callbackTarget = nullptr;

    // Remote settings can replace the section with anything: a quiz that
    // cannot be asked is skipped rather than shown broken.
    engine::Array* quizzes = DataManager::getInstance()->parseQuiz();
    const std::vector<QuizData*> askable = askableQuizzes(quizzes);
    if (!askable.empty()) {
        // With five askable quizzes the index is drawn between 0 and 4. The chosen quiz is
        // retained because the scene reads it again when the explanation opens.
        quiz = engine::retained(askable[static_cast<std::size_t>(Utils::getRandom(0, static_cast<int>(askable.size()) - 1))]);
    }
    // Giving up here comes before any atlas is loaded or any node is built.
    if (!quiz) {
        engine::log("QuizScene: no question to ask");
        return false;
    }

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The result board's atlas, which the board unloads as it leaves.
    if (!frames->isAtlasLoaded("p16.plist")) frames->addSpriteFramesWithFile("p16.plist");
    // The quiz's own pictures.
    atlases.add("quiz.plist");
    // The explanation's button is shared with the other screens.
    if (!frames->isAtlasLoaded("common.plist")) frames->addSpriteFramesWithFile("common.plist");
    const bool english = isEnglishInEffect();
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float Ww = window.width;
    const float Wh = window.height;
    const float r = designScale();

    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("bg_stars.png")) {
        addChild(background);
        Utils::setPositionNative(background, {0, 0});
        Utils::spanWindowWidth(background);
    }
    office = engine::Sprite::createWithSpriteFrameName("bg_office.png");
    // An empty sprite stands in for a missing picture, because the question, the answers and the
    // person are all placed on the office.
    if (!office) office = engine::Sprite::create();
    office->setPosition(Ww / 2, Wh / 2);
    addChild(office);
    const engine::Size officeSize = office->getContentSize();

    person = engine::Sprite::createWithSpriteFrameName("person00.png");
    // Never null either: onItemClick changes this sprite's frame without checking it.
    if (!person) person = engine::Sprite::create();
    person->setPosition(325 * r, 119 * r);
    office->addChild(person);
    const struct {
        const char* frame;
        engine::Vec2 position;
    } pictures[] = {
        {"box_question_en.png", {282 * r, 52 * r}},
        {"txt_question_zh.png", {211 * r, 85 * r}},
        {"txt_title_question_zh.png", {officeSize.width / 2, officeSize.height}},
    };
    for (const auto& picture : pictures) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(picture.frame)) {
            sprite->setPosition(picture.position);
            office->addChild(sprite);
        }
    }
    questionLabel = engine::Label::create(english ? quiz->titleEn : quiz->title, "Arial", 10 * r,
                                          {183 * r, 100 * r}, engine::TextAlignment::left);
    questionLabel->setColor(engine::Color3B::black());
    questionLabel->setPosition(285 * r, 17 * r);
    office->addChild(questionLabel);

    answerList = ListMenu::create();
    answerList->setColumnCount(1);
    answerList->setSpacing(static_cast<int>(20 * r));
    answerList->setAnchorPoint({0, 0});
    // Rows centred 14 units further in than the list's own place, so that they keep inside the office.
    answerList->setPosition(84 * r, 193 * r);
    office->addChild(answerList);

    continueButton = SpriteButton::create("button_quiz_continue_zh.png", this, engine::selector(&QuizScene::onBtnClick));
    engine::Menu* menu = engine::Menu::create({continueButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu);
    if (continueButton) {
        // Under the office where it comes to rest and no further right than its right edge: on
        // no shape of window does the button straddle the office's border.
        const engine::Size button = continueButton->getContentSize();
        // The office's lower edge at rest, so the 10 units here must match the target of the slide
        // at the end of init. In a window 320 high at scale 1, an office 260 high ends at 160 + 10
        // - 130 = 40, and the button's height becomes min(22, 20) = 20.
        const float officeBottom = Wh / 2 + 10 * r - officeSize.height / 2;
        // For a window 480 wide, an office 400 wide and a button 100 wide at scale 1, x is
        // min(380, 390) = 380.
        continueButton->setPosition(std::min(Ww - 100 * r, Ww / 2 + officeSize.width / 2 - button.width / 2),
                                    std::min(22 * r, officeBottom / 2));
    }

    answerId = quiz->answerId;
    // Options count from 1, as answerId does, so an item's number can be compared with it
    // directly.
    for (int n = 1; n <= 4; ++n) {
        QuizItem* item = QuizItem::create(engine::String::create(optionText(*quiz, n, english)), n);
        if (!item) continue;
        item->setTarget(this, engine::selector(&QuizScene::onItemClick));
        answerList->addChild(item);
    }

    // Replaces the position set earlier: the office starts centred on the window's top edge and
    // slides down to its place.
    office->setPosition(Ww / 2, Wh);
    office->runAction(engine::MoveTo::create(0.3f, {Ww / 2, Wh / 2 + 10 * r}));
    quizResult = 0;
    engine::AudioEngine::getInstance()->playMusic("quiz_bgm.mp3", true);
    AnalyticsEvents::enterQuiz();
    return true;
}

QuizScene::~QuizScene()
{
    // Popped, it has unloaded them already; a quiz that never left has not.
    atlases.unload();
    engine::releaseAndClear(quiz);
    engine::releaseAndClear(callbackTarget);
}

// The new target is retained before the old one is released, so setting the same target twice
// keeps it alive. A target needs a selector with it, since onBtnClick checks the target alone;
// with a null target the continue button leads to the main menu.
void QuizScene::setCallBack(engine::Ref* target, engine::Selector selector)
{
    if (target) target->retain();
    engine::releaseAndClear(callbackTarget);
    callbackTarget = target;
    callbackSelector = selector;
}

void QuizScene::onItemClick(engine::Ref* sender)
{
    auto* chosen = dynamic_cast<QuizItem*>(sender);
    // One question, one answer.
    if (!chosen || hasAnswered) return;
    hasAnswered = true;
    for (engine::Node* child : answerList->getChildren()) {
        auto* item = dynamic_cast<QuizItem*>(child);
        // A wrong choice is greyed along with the other wrong answers: with answerId 3 and answer
        // 1 chosen, rows 1, 2 and 4 turn grey and row 3 keeps its normal look.
        if (item && item->getNumber() != answerId) item->setEnabled(false);
    }
    // The mark goes on the answer the player chose, right or wrong; the right one is recognised by
    // not being greyed.
    chosen->showCorrectAnswer();
    const bool isRight = chosen->getNumber() == answerId;
    if (engine::SpriteFrame* reaction =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(isRight ? "aniRight.png" : "aniWrong.png")) {
        // If the reaction's frame is missing, the person keeps the present picture.
        person->setDisplayFrame(reaction);
    }
    engine::AudioEngine::getInstance()->playEffect(isRight ? "quiz_correct.mp3" : "wrong.mp3");
    quizResult = 0;
    answerList->setEnabled(false);
    showAnswer();
}

void QuizScene::showAnswer()
{
    ViewAnswerScene* panel = ViewAnswerScene::create();
    // Without a panel the scene simply goes on: no overlay is added, so the continue button still
    // works.
    if (!panel || !panel->initWithItem(quiz)) return;
    addChild(panel);
}

void QuizScene::onBtnClick(engine::Ref* sender)
{
    // An answer is not required: the question can be left unanswered. hasContinued drops a second
    // press made while the scene is already leaving.
    if (hasOverlay() || sender != continueButton || hasContinued) return;
    hasContinued = true;
    if (callbackTarget) {
        engine::Ref* target = callbackTarget;
        // The call-back may end this scene, whose destructor releases callbackTarget. The extra
        // reference and the local pointer keep the target usable until the call returns, and no
        // member is read after it.
        target->retain();
        (target->*callbackSelector)(engine::String::createWithFormat("%d", quizResult));
        target->release();
    } else {
        ScreenExits::leave(&atlases, ScreenExits::mainMenuScene, ScreenExits::Slide::back);
    }
}
