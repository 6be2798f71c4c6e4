#include "scenes/QuizItem.h"

#include <new>
#include <string>

#include "base/Format.h"
#include "base/String.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "text/Label.h"
#include "ui/DesignScale.h"

QuizItem* QuizItem::create(engine::String* text, int number)
{
    auto* item = new (std::nothrow) QuizItem();
    if (!item) return nullptr;
    item->number = number;
    item->setData(text);
    if (!item->init()) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

QuizItem::~QuizItem()
{
    engine::releaseAndClear(text);
}

void QuizItem::select()
{
    ListItem::select();
}

void QuizItem::unselect()
{
    ListItem::unselect();
}

void QuizItem::setData(engine::Ref* data)
{
    auto* answer = dynamic_cast<engine::String*>(data);
    if (answer) answer->retain();
    engine::releaseAndClear(text);
    text = answer;
    ListItem::setData(answer);
}

bool QuizItem::init()
{
    const float r = designScale();
    const char* letter = number == 1 ? "A" : number == 2 ? "B" : number == 3 ? "C" : "D";
    // As wide as the option text reaches (its box ends at 150r), so that no text runs past the
    // light band that marks the option.
    engine::ColorLayer* normal = engine::ColorLayer::create({255, 255, 255, 100}, 152 * r, 30 * r);
    if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(engine::formatText("icon_%s_green.png", letter))) {
        mark->setPosition(mark->getContentSize().width / 2, mark->getContentSize().height / 2);
        normal->addChild(mark);
    }
    engine::Node* disabled = engine::Sprite::createWithSpriteFrameName(engine::formatText("icon_%s_grey.png", letter));
    // The normal image stands for the selected one too.
    if (!initWithImages(normal, normal, disabled)) return false;
    engine::Label* label = engine::Label::create(text ? text->getText() : std::string(), "Arial", 10 * r, {110 * r, 40 * r},
                                                 engine::TextAlignment::left, engine::VerticalTextAlignment::center);
    label->setColor(engine::Color3B::black());
    label->setPosition(95 * r, 13 * r);
    addChild(label);
    return true;
}

void QuizItem::showCorrectAnswer()
{
    const float r = designScale();
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("icon_selecte_large.png");
    if (!mark) return;
    mark->setPosition(95 * r, 14 * r);
    addChild(mark, -1);
}
