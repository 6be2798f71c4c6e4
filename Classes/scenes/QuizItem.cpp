/*
 * Builds one answer row of the quiz and changes its look as the question is answered. create
 * stores the number and the text first, because init picks the letter and fills the label from
 * them. Later, setEnabled greys the text and showCorrectAnswer adds the rim.
 */
#include "scenes/QuizItem.h"

#include <new>
#include <string>

#include "base/Format.h"
#include "base/String.h"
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
    // On failure, release destroys the item, and its destructor gives back the text that setData
    // retained.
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
    // The new text is retained before the old one is released, so passing the text already held
    // does not destroy it. Data that is not a String leaves the item without text.
    if (answer) answer->retain();
    engine::releaseAndClear(text);
    text = answer;
    ListItem::setData(answer);
}

bool QuizItem::init()
{
    const float r = designScale();
    // A number other than 1, 2 or 3 gets the letter D.
    const char* letter = number == 1 ? "A" : number == 2 ? "B" : number == 3 ? "C" : "D";
    engine::Node* normal = optionRow(engine::formatText("icon_%s_green.png", letter), false);
    // A disabled answer keeps its row, greyed, so its text still reads over the scenery.
    engine::Node* disabled = optionRow(engine::formatText("icon_%s_grey.png", letter), true);
    // The normal image stands for the selected one too.
    if (!normal || !initWithImages(normal, normal, disabled)) return false;
    const engine::Size row = normal->getContentSize();
    label = engine::Label::create(text ? text->getText() : std::string(), "Arial", 10 * r, {110 * r, 40 * r},
                                  engine::TextAlignment::left, engine::VerticalTextAlignment::center);
    label->setColor(engine::Color3B::black());
    label->setPosition(95 * r, row.height / 2);
    addChild(label, 1);
    return true;
}

engine::Node* QuizItem::optionRow(const std::string& letterFrame, bool isGreyed)
{
    const float r = designScale();
    engine::Sprite* row = engine::Sprite::createWithSpriteFrameName("box_quiz_option.png");
    if (!row) return nullptr;
    if (isGreyed) row->setColor({200, 200, 200});
    if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(letterFrame)) {
        // The letter's left edge sits 3 design units inside the row: a mark 20 wide at scale 1 is
        // centred at x 13.
        mark->setPosition(3 * r + mark->getContentSize().width / 2, row->getContentSize().height / 2);
        row->addChild(mark);
    }
    return row;
}

void QuizItem::setEnabled(bool enabled)
{
    ListItem::setEnabled(enabled);
    // The label is null until init has built it.
    if (label) label->setColor(enabled ? engine::Color3B::black() : engine::Color3B{90, 90, 90});
}

void QuizItem::showCorrectAnswer()
{
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("icon_selecte_large.png");
    if (!mark) return;
    // Behind the row and a little larger all round, so the chosen answer wears an amber rim.
    const engine::Size row = getContentSize();
    const engine::Size picture = mark->getContentSize();
    const float rim = 4 * designScale();
    // The picture's size is a divisor below, so an empty one is left unscaled. For a row 200 wide
    // with a rim of 4, a picture 100 wide is stretched by 2.08.
    if (picture.width > 0 && picture.height > 0) {
        mark->setScaleX((row.width + 2 * rim) / picture.width);
        mark->setScaleY((row.height + 2 * rim) / picture.height);
    }
    mark->setPosition(row.width / 2, row.height / 2);
    addChild(mark, -1);
}
