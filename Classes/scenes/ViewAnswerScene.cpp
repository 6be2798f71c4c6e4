/*
 * Builds the explanation panel of one quiz question and runs it in and out. init marks the layer
 * as an overlay, which makes it register with the BaseScene above it on entering; initWithItem has
 * to follow, as it creates the panel and its button. A press on the button only starts the slide
 * out, and the call queued behind that slide removes the layer.
 */
#include "scenes/ViewAnswerScene.h"

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "data/DataManager.h"
#include "data/LocalizedString.h"
#include "data/QuizData.h"
#include "data/SaveKey.h"
#include "menu/Menu.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

ViewAnswerScene* ViewAnswerScene::create()
{
    return engine::createObject<ViewAnswerScene>();
}

bool ViewAnswerScene::init()
{
    if (!BaseLayer::init()) return false;
    markAsOverlay();
    return true;
}

// Fails on a null quiz before any child is added. The quiz is read here only and no pointer to it
// is kept.
bool ViewAnswerScene::initWithItem(QuizData* quiz)
{
    if (!quiz) return false;
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float Ww = window.width;
    const float Wh = window.height;
    const float r = designScale();
    const bool isEnglish = isEnglishInEffect();

    addChild(engine::ColorLayer::create({181, 222, 236, 200}));
    answerBox = engine::Sprite::createWithSpriteFrameName("box_answer.png");
    // A plain sprite takes the place of a missing frame, because the title, the text, the menu and
    // both slides all hang on answerBox.
    if (!answerBox) answerBox = engine::Sprite::create();
    addChild(answerBox);
    const engine::Size box = answerBox->getContentSize();
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("txt_title_answer_zh.png")) {
        title->setPosition(box.width / 2, box.height - 12 * r);
        answerBox->addChild(title);
    }
    // Centred in its box: set from the top, a long explanation would run
    // into the title ribbon of the panel.
    engine::Label* explanation =
        engine::Label::create(isEnglish ? quiz->descEn : quiz->desc, "Arial", 10 * r, {230 * r, 109 * r},
                              engine::TextAlignment::left, engine::VerticalTextAlignment::center);
    explanation->setColor(engine::Color3B::black());
    explanation->setPosition(box.width / 2, 100 * r);
    answerBox->addChild(explanation);
    understoodButton = SpriteButton::create("button_understand_round_zh.png", this,
                                            engine::selector(&ViewAnswerScene::onBtnClick));
    menu = engine::Menu::create({understoodButton});
    menu->setTouchPriority(engine::Menu::overlayTouchPriority);
    menu->setAnchorPoint({0, 0});
    // With the menu at the box's origin, the button's position below counts from the corner of the
    // box and the button slides along with it.
    menu->setPosition(0, 0);
    answerBox->addChild(menu);
    if (understoodButton) understoodButton->setPosition(212 * r, 23 * r);

    // The panel starts centred on the window's top edge: in a window 720 high it moves from y 720
    // to 360.
    answerBox->setPosition(Ww / 2, Wh);
    answerBox->runAction(engine::MoveTo::create(0.2f, {Ww / 2, Wh / 2}));
    return true;
}

void ViewAnswerScene::onBtnClick(engine::Ref* sender)
{
    if (sender != understoodButton || isClosing) return;
    // Set before the slide starts, so that a second press during its 0.2 seconds cannot queue
    // another close.
    isClosing = true;
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    answerBox->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {window.width / 2, window.height}),
                                                   engine::CallFunc::create(this, engine::selector(&ViewAnswerScene::close))}));
}

void ViewAnswerScene::close()
{
    engine::AudioEngine::getInstance()->playMusic("line_station_bgm.mp3", true);
    removeFromParent(true);
}
