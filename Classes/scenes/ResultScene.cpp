// ResultScene construction: the order of the steps at creation and the board.
#include "scenes/ResultScene.h"

#include <string>
#include <utility>

#include "base/Create.h"
#include "base/Format.h"
#include "base/Log.h"
#include "data/GameOutcome.h"
#include "data/LineData.h"
#include "data/LocalizedString.h"
#include "data/Utils.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/NextScreenPictures.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

namespace {

// The game screen's atlas holds the satisfaction faces; over the game it is
// loaded already.
constexpr const char* gameAtlas = "ui.plist";

// Picks the face by testing the thresholds from the top down, so each test needs only a lower
// bound: 80 gives the happy face, 79 falls through to the smile. Whatever is under 20, a negative
// value included, ends at the angry face.
const char* faceFor(int satisfaction)
{
    if (satisfaction >= 80) return "icon_happyface.png";
    if (satisfaction >= 60) return "icon_smileface.png";
    if (satisfaction >= 40) return "icon_normalface.png";
    if (satisfaction >= 20) return "icon_madface.png";
    return "icon_angryface.png";
}

const engine::Color3B metColour{30, 130, 60};
const engine::Color3B missedColour{205, 40, 40};
const engine::Color3B ink{6, 45, 83};

// Makes an empty counter with a text box of fixed size, 80 by 20 design units. Right alignment in
// that box keeps the last digit in place as the number gets longer. The caller sets the position
// and adds the label to a parent.
engine::Label* counterLabel(float r)
{
    engine::Label* label = engine::Label::create("", "KABELU.TTF", 14 * r, {80 * r, 20 * r},
                                                 engine::TextAlignment::right, engine::VerticalTextAlignment::center);
    label->setColor(engine::Color3B::black());
    return label;
}

}  // namespace

// The object made here has no stage or outcome yet; initWithResult supplies them and builds the
// board.
ResultScene* ResultScene::create()
{
    return engine::createObject<ResultScene>();
}

// Both refusals below come before any member is written, so a refused call leaves a board that
// already exists as it was. After them the order matters: the outcome is copied first, then
// recorded and uploaded, and the pictures are made only once their atlases are loaded.
bool ResultScene::initWithResult(LineData* stage, const GameOutcome& outcome)
{
    if (!stage) {
        engine::log("ResultScene: no stage to show a result for");
        return false;
    }
    // One board per game: a second hand-off would pay the outcome twice.
    if (isRecorded) {
        engine::log("ResultScene: the result of stage %d is already recorded", stage->stationId);
        return false;
    }
    // recordResult and uploadScore take no arguments, so the outcome has to be in the members
    // before either is called.
    line = stage;
    emblems = outcome.emblems;
    delay = static_cast<float>(outcome.delaySeconds);
    // A share below zero is what a failed division leaves: shown as none carried.
    percent = outcome.carriedPercentage < 0 ? 0 : outcome.carriedPercentage;
    satisfaction = outcome.satisfaction;
    coins = outcome.coins;
    // The shown values are kept apart from the real ones and start at zero, whatever the outcome.
    shownDelay = 0;
    shownPercent = 0;
    shownCoins = 0;

    // One rule for each of the three emblems; addGoals reads them by index when the board is
    // built.
    rules = EmblemRule::forStage(stage->stationId);
    recordResult();
    uploadScore();

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The atlases come before buildBoard because it looks its pictures up by frame name, and a
    // picture that is not found is left out or replaced by an empty sprite.
    atlases.add("p16.plist");
    atlases.add("p7.plist");
    if (!frames->isAtlasLoaded("common.plist")) frames->addSpriteFramesWithFile("common.plist");
    if (!frames->isAtlasLoaded(gameAtlas)) atlases.add(gameAtlas);
    buildBoard();
    AnalyticsEvents::enterResult();

    // The parameter of the same name hides the member here. Without "this->" the zero would go to
    // the LineData pointer and the member would keep its old value.
    this->stage = 0;
    runAction();
    // restButton is made by buildBoard, so this cannot move above that call.
    setClickDelegate(this, restButton);
    NextScreenPictures::preloadAfter("ResultScene");
    return true;
}

// Adds three columns, one for each emblem rule, to the node that holds the counters, so the goals
// use the same coordinates as the results they explain.
void ResultScene::addGoals(engine::Node* rows, float r)
{
    // Left of the rows: what each emblem asked of them, green where this game
    // gave it and red where it fell short, under one to three medals.
    auto* goals = engine::Node::create();
    goals->setPosition(-5 * r, 0);
    rows->addChild(goals);
    constexpr float column = 30;
    // The heights of the delay, carried share and satisfaction rows in buildBoard; moving a row
    // there means changing its value here.
    const float rowY[] = {82, 65, 48};
    for (int k = 0; k < 3; ++k) {
        const EmblemRule& rule = rules[k];
        // Columns run leftwards from the edge of the rows: k = 0, 1, 2 give -75, -45 and -15
        // design units, so the hardest to tell apart, the three-medal column, is nearest the box.
        const float x = -(column / 2 + (2 - k) * column) * r;
        for (int medal = 0; medal <= k; ++medal) {
            engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_gold_small.png");
            if (!icon) break;
            icon->setScale(0.8f);
            const float w = icon->getContentSize().width * 0.8f;
            // Centres the k + 1 medals on the column, each a fifth of its width over its
            // neighbour. With k = 1 the offsets are -0.4w and 0.4w; the division must stay in
            // floating point, as 1 / 2 in integers would give 0 and shift the pair to the right.
            icon->setPosition(x + (medal - k / 2.0f) * w * 0.8f, 99 * r);
            goals->addChild(icon);
        }
        // A rule that is not valid keeps its medals but gets no goals under them.
        if (!rule.isValid) continue;
        // The order must match rowY: delay, carried share, satisfaction.
        const std::pair<std::string, bool> cells[] = {
            {rule.delayGoal(), rule.isDelayMet(delay)},
            {rule.percentGoal(), rule.isPercentMet(percent)},
            {rule.satisfactionGoal(), rule.isSatisfactionMet(static_cast<float>(satisfaction))},
        };
        for (int row = 0; row < 3; ++row) {
            engine::Label* cell = engine::Label::create(cells[row].first, "Arial", 9 * r);
            if (!cell) continue;
            cell->setColor(cells[row].second ? metColour : missedColour);
            cell->setPosition(x, rowY[row] * r);
            goals->addChild(cell);
        }
    }
    if (engine::Label* caption = engine::Label::create(LocalizedString("GOALS"), "Arial", 9 * r)) {
        caption->setColor(ink);
        // 45 units to the left is the middle column, so the caption is centred over all three.
        caption->setPosition(-(column * 1.5f) * r, 111 * r);
        goals->addChild(caption);
    }
}

// Builds everything at its resting place, then lifts and hides the tagged elements at the end.
// Later children are drawn over earlier ones at the same depth, so the order of the calls matters.
// Decorations whose picture is missing are skipped, while the face, coin icon and fail marks fall
// back to empty sprites so that their members are never null.
void ResultScene::buildBoard()
{
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float Ww = window.width;
    const float Wh = window.height;
    const float r = designScale();

    addChild(engine::ColorLayer::create({181, 222, 236, 200}));

    if (engine::Sprite* banner = engine::Sprite::create("android_img_upper.png")) {
        addChild(banner);
        Utils::setPositionNative(banner, {0, 0});
        banner->setPosition(banner->getPosition().x, banner->getPosition().y + r);
        Utils::spanWindowWidth(banner);
        // The title is placed by the banner's height, so without a banner there is none.
        if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("txt_title_result.png")) {
            title->setPosition(Ww / 2, Wh - banner->getContentSize().height / 2);
            addChild(title);
        }
    }
    const std::string stageTitle = engine::formatText("txt_title_%s.png", line->stationShortName.c_str());
    if (engine::Sprite* name = engine::Sprite::createWithSpriteFrameName(stageTitle)) {
        name->setPosition(Ww / 2, Wh - 67 * r);
        addChild(name);
    }

    for (int i = 0; i < 3; ++i) {
        engine::Sprite* medal =
            engine::Sprite::createWithSpriteFrameName(i < emblems ? "icon_gold_large.png" : "icon_silver_large.png");
        if (!medal) continue;
        const float w = medal->getContentSize().width;
        // The middle medal, i = 1, lands exactly on the centre of the window, with gaps of 10
        // units on either side. The index is also the tag, 0 to 2, used by the loop at the end.
        medal->setPosition(Ww / 2 - w - 10 * r + i * (w + 10 * r), 205 * r);
        addChild(medal, 0, i);
    }

    // The number becomes part of two picture names, so it is held to 0 to 3: -1 gives 0 and 5
    // gives 3.
    const int verdict = emblems < 0 ? 0 : (emblems > 3 ? 3 : emblems);
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("box_result_zh.png");
    if (box) {
        box->setPosition(Ww / 2, 110 * r);
        addChild(box, 0, 3);
        const engine::Size boxSize = box->getContentSize();
        if (engine::Sprite* title =
                engine::Sprite::createWithSpriteFrameName(engine::formatText("txt_titleresult%d_zh.png", verdict))) {
            // Centred on the top edge of the box and added as its child, so it moves with the box
            // and needs no tag.
            title->setPosition(boxSize.width / 2, boxSize.height);
            box->addChild(title);
        }
    }

    if (engine::Sprite* staff =
            engine::Sprite::createWithSpriteFrameName(emblems < 1 ? "icon_failstaff.png" : "icon_tiredstaff.png")) {
        staff->setPosition(Ww / 2 + 130 * r, 120 * r);
        addChild(staff, 0, 4);
    }
    if (engine::Sprite* bubble = engine::Sprite::createWithSpriteFrameName("box_speechbubble.png")) {
        bubble->setPosition(Ww / 2 + 148 * r, 196 * r);
        addChild(bubble, 0, 5);
    }
    if (engine::Sprite* remark =
            engine::Sprite::createWithSpriteFrameName(engine::formatText("txt_talkresult%d_zh.png", verdict))) {
        remark->setPosition(Ww / 2 + 148 * r, 200 * r);
        addChild(remark, 0, 6);
    }

    restButton = SpriteButton::create("button_needrest_zh.png", this, engine::selector(&ResultScene::onBtnClick));
    // The lack of an emblem is tested first: such a game offers a retry even when there is a next
    // line. With an emblem, the total score is offered only when no line follows.
    const char* goOnName = emblems < 1        ? "button_retry_zh.png"
                           : nextLine == nullptr ? "button_totalscore_zh.png"
                                                 : "button_nextstation_zh.png";
    nextButton = SpriteButton::create(goOnName, this, engine::selector(&ResultScene::onBtnClick));
    engine::Menu* menu = engine::Menu::create({nextButton, restButton});
    // Over the game screen's own buttons.
    menu->setTouchPriority(engine::Menu::overlayTouchPriority);
    // With anchor and position at zero, the button positions below count from the window's lower
    // left corner.
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu);
    // Shown last, moving down by 20 units to rest under the box.
    if (restButton) {
        restButton->setPosition(80 * r, 50 * r);
        restButton->setVisible(false);
    }
    if (nextButton) {
        nextButton->setPosition(Ww - 80 * r, 50 * r);
        nextButton->setVisible(false);
    }

    // Rows of the box: delay, carried share, satisfaction, coins. Made also
    // without the box picture, so the counters always have somewhere to go.
    engine::Node* rows = box ? static_cast<engine::Node*>(box) : this;
    // Takes plain design units and scales them itself, unlike the setPosition calls around it. The
    // mark starts hidden and belongs to rows; the pointer returned is for showing it later.
    auto mark = [&](float x, float y) {
        engine::Sprite* fail = engine::Sprite::createWithSpriteFrameName("txt_fail_en.png");
        if (!fail) fail = engine::Sprite::create();
        fail->setPosition(x * r, y * r);
        fail->setVisible(false);
        rows->addChild(fail);
        return fail;
    };
    delayLabel = counterLabel(r);
    delayLabel->setPosition(130 * r, 82 * r);
    rows->addChild(delayLabel);
    delayFail = mark(192, 83);
    carriedLabel = counterLabel(r);
    carriedLabel->setPosition(130 * r, 65 * r);
    rows->addChild(carriedLabel);
    carriedFail = mark(192, 66);
    face = engine::Sprite::createWithSpriteFrameName(faceFor(satisfaction));
    if (!face) face = engine::Sprite::create();
    face->setPosition(125 * r, 48 * r);
    face->setVisible(false);
    rows->addChild(face);
    satisfactionFail = mark(192, 48);
    coinLabel = counterLabel(r);
    coinLabel->setPosition(135 * r, 20 * r);
    rows->addChild(coinLabel);
    coinIcon = engine::Sprite::createWithSpriteFrameName("icon_qormoney.png");
    if (!coinIcon) coinIcon = engine::Sprite::create();
    coinIcon->setPosition(125 * r, 21 * r);
    coinIcon->setVisible(false);
    rows->addChild(coinIcon);

    addGoals(rows, r);

    // The tagged elements slide in one after another, in tag order.
    elementCount = 7;
    for (int tag = 0; tag < elementCount; ++tag) {
        if (engine::Node* element = getChildByTag(tag)) {
            // Starts each element 20 units above its resting place: the box, placed at 110, waits
            // at 130. A tag whose picture was missing is passed over.
            element->setPosition(element->getPosition().x, element->getPosition().y + 20 * r);
            element->setVisible(false);
        }
    }
}
