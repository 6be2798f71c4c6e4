/*
 * Lays a route's stages out on the board and keeps one of them chosen. initWithStation works out
 * the geometry, boardScale and routeOrigin, and makes the buttons; setupListMenu then places an
 * entry for each stage and preselects the next one to play. A choice runs through onLineSelect,
 * which stores selectedStage, to setupLine, which rebuilds the info card, and addGoals, which sets
 * the goals beside it. The start button takes selectedStage on to the upgrade screen.
 */
#include "scenes/LineSelectScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "actions/DelayTime.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Array.h"
#include "base/Create.h"
#include "base/Log.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/EmblemRule.h"
#include "data/LineData.h"
#include "data/Progress.h"
#include "data/SaveKey.h"
#include "data/StationData.h"
#include "data/Utils.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/LineItem.h"
#include "scenes/NextScreenPictures.h"
#include "scenes/ScreenExits.h"
#include "scenes/StationSelectScene.h"
#include "scenes/StationUpgradeScene.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/ListMenu.h"
#include "ui/SpriteButton.h"

namespace {

// Marks the start button's pulse so that setupLine can stop the running one before it starts
// another.
constexpr int pulseTag = 1;

// The route board drawn on the backdrop: as wide as 92 % of a 16:9 window,
// level with the diagram, its middle 120 units up (android_p6_background.png).
constexpr float boardWidth = 0.92f * 16 / 9 * 320, boardMiddle = 120, boardMargin = 8;

// A missing frame gives null and adds nothing. Most callers ignore the result; the diagram's is
// checked, because the stage positions are derived from it.
engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, float x, float y)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}

// The pill pictures leave their right part free of the caption
// (icon_emblem_zh.png, icon_timer_zh.png): the figure sits there, clear of
// the rounded end, so it never touches the border.
constexpr float figureLeft = 160.0f / 300, figureRight = 264.0f / 300, figureHeight = 0.7f;

// On a pill 300 wide the figure's box runs from 160 to 264, and its height of 0.7 leaves 0.15 free
// above and below. The text stays empty until setupListMenu has the sums.
engine::Label* addPillFigure(engine::Sprite* pill, float fontSize)
{
    const engine::Size size = pill->getContentSize();
    engine::Label* figure = engine::Label::create(
        "", "KABELU.TTF", fontSize, {(figureRight - figureLeft) * size.width, figureHeight * size.height},
        engine::TextAlignment::right, engine::VerticalTextAlignment::center);
    figure->setColor({0, 0, 0});
    figure->setAnchorPoint({0, 0});
    figure->setPosition(figureLeft * size.width, (1 - figureHeight) / 2 * size.height);
    pill->addChild(figure);
    return figure;
}

}  // namespace

LineSelectScene* LineSelectScene::create() { return engine::createObject<LineSelectScene>(); }

// The way to get a usable screen: create alone leaves route and stages unset. Gives null if either
// step fails.
LineSelectScene* LineSelectScene::scene(StationData* route)
{
    LineSelectScene* screen = create();
    return screen && screen->initWithStation(route) ? screen : nullptr;
}

// The route is not known yet at this point, so the content waits for initWithStation.
bool LineSelectScene::init() { return BaseScene::init(); }

bool LineSelectScene::initWithStation(StationData* shown)
{
    if (!shown) return false;
    AnalyticsEvents::enterStationSelect();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("common.plist");
    atlases.add("p6.plist");

    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float W = window.width;
    const float H = window.height;
    const float s = designScale();

    engine::Sprite* background = engine::Sprite::create("android_p6_background.png");
    engine::Sprite* emblemIcon = engine::Sprite::createWithSpriteFrameName("icon_emblem_zh.png");
    engine::Sprite* timerIcon = engine::Sprite::createWithSpriteFrameName("icon_timer_zh.png");
    // Tested before the first addChild, so a missing picture ends the setup with nothing attached.
    if (!background || !emblemIcon || !timerIcon) return false;
    addChild(background, -2);
    // The route board is drawn in the middle of the backdrop, under the route diagram, which
    // stands in the middle of the window. A window narrower than the board and its margins (4:3)
    // shows the backdrop narrower and all that stands on the board smaller, so the board's ends
    // and the first and last names stay inside it.
    boardScale = std::min(1.0f, (W - 2 * boardMargin * s) / (boardWidth * s));
    // In a 4:3 window 320 units high the width is about 427 units: less the two margins that is
    // 411, against a board of about 523, which gives a boardScale near 0.78. At 16:9 the quotient
    // is about 1.06 and is capped at 1.
    Utils::setPositionNative(background, {(W - background->getContentSize().width) / 2, 0});
    if (boardScale < 1) background->setScaleX(boardScale);
    Utils::tileWindowWidth(background);
    addFrame(this, "txt_title-10.png", W - 70 * s, H - 30 * s);
    addChild(emblemIcon, 0);
    Utils::setPositionNative(emblemIcon, {10 * s, 10 * s});
    emblemLabel = addPillFigure(emblemIcon, 14 * s);
    const float e = emblemIcon->getContentSize().width;
    addChild(timerIcon, 0);
    // The offset is the 10 unit margin, the emblem pill's width and another 10 units between the
    // pills.
    Utils::setPositionNative(timerIcon, {20 * s + e, 10 * s});
    timeLabel = addPillFigure(timerIcon, 14 * s);
    addFrame(this, "txt_route_" + shown->lineTitleName + ".png", W / 2, 30 * s);

    const engine::Selector click = engine::selector(&LineSelectScene::onBtnClick);
    backButton = SpriteButton::create("button_back_zh.png", this, click);
    startButton = SpriteButton::create("button_start_zh.png", this, click);
    if (!backButton || !startButton) return false;
    backButton->setPosition(60 * s, 40 * s);
    startButton->setPosition(W - 80 * s, 40 * s);
    // Stays hidden until setupLine has a stage for it to start.
    startButton->setVisible(false);
    diagram = addFrame(this, "route_" + shown->lineShortName + ".png", W / 2, 100 * s);
    // The diagram's left edge, from which all stage positions count. It is taken before the
    // diagram is shrunk, because onBoard scales each stage position itself; an origin already
    // shrunk would be scaled twice. Without a diagram the positions count from the window's
    // middle.
    routeOrigin = diagram ? engine::Vec2(diagram->getPosition().x - diagram->getContentSize().width / 2, 100 * s)
                          : engine::Vec2(W / 2, 100 * s);
    if (diagram && boardScale < 1) {
        diagram->setPosition(onBoard(diagram->getPosition()));
        diagram->setScale(boardScale);
    }
    engine::Menu* menu = engine::Menu::create({backButton, startButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    // Both are set before setupListMenu, which loops over stages and may go straight on to
    // setupLine, which reads route. That path also moves the start button, so the buttons have to
    // exist by now.
    route = shown;
    stages = route->lines;
    Progress::resetBadNotices();
    setupListMenu();
    setClickDelegate(this, backButton);
    NextScreenPictures::preloadAfter("LineSelectScene");
    return true;
}

// Makes the entries, adds up the route's emblems and delay and picks the first stage to play in a
// single pass.
void LineSelectScene::setupListMenu()
{
    const float s = designScale();
    stageMenu = ListMenu::create();
    addChild(stageMenu, 0);
    stageMenu->setAnchorPoint({0, 0});
    stageMenu->setPosition(0, 0);
    // Each entry gets its own place on a station below, so the menu is not left to arrange them.
    stageMenu->setAutoAdjust(false);
    int emblemSum = 0;
    int timeSum = 0;
    for (unsigned i = 0; i < stages->count(); ++i) {
        auto* stage = stages->objectAtIndex<LineData>(i);
        LineItem* entry = LineItem::create(stage);
        if (!entry) continue;
        stageMenu->addChild(entry);
        entry->setTarget(this, engine::selector(&LineSelectScene::onLineSelect));
        // Stations are 92 units apart: the third stage, i = 2, stands 34 + 184 = 218 units right
        // of the route's origin before onBoard shrinks it.
        entry->setPosition(onBoard({routeOrigin.x + 34 * s + 92 * s * i, 116 * s}));
        if (boardScale < 1) entry->setScale(boardScale);
        emblemSum += stage->emblems;
        timeSum += stage->bestTime;
        // The first open stage not yet cleared is the one to play next.
        if (!selectedStage && stage->emblems == 0 && !stage->locked) {
            // The handler is called directly so that the screen opens with this stage's card. It
            // sets selectedStage, which keeps later stages from passing the test. If every stage
            // is cleared or locked, none is chosen and the start button stays hidden.
            entry->select();
            onLineSelect(entry);
        }
    }
    emblemLabel->setString("x" + std::to_string(emblemSum));
    // The route's delay reads like each stage's: a plus and seconds, red
    // only when there is some.
    timeLabel->setString("+" + std::to_string(timeSum) + "s");
    timeLabel->setColor(timeSum > 0 ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 0, 0});
}

// Runs for a tap and for the preselection alike. selectedStage is what onBtnClick later starts, so
// it always matches the stage last passed to setupLine.
void LineSelectScene::onLineSelect(engine::Ref* sender)
{
    auto* entry = dynamic_cast<ListItem*>(sender);
    if (!entry) return;
    selectedStage = static_cast<LineData*>(entry->getData());
    setupLine(selectedStage);
}

// Builds the card anew for each choice and moves the start button along with it.
void LineSelectScene::setupLine(LineData* stage)
{
    const float s = designScale();
    if (infoBox) infoBox->removeFromParent();
    if (goalsBox) goalsBox->removeFromParent();
    // Cleared because the return below can come before addGoals makes a new box; the next call
    // would then remove one that is already gone.
    goalsBox = nullptr;
    infoBox = engine::Sprite::createWithSpriteFrameName("icon_blackboxinside_zh.png");
    if (!infoBox) return;
    const float bw = infoBox->getContentSize().width;
    const float bh = infoBox->getContentSize().height;
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("icon_blackbox2_arrow.png");
    if (arrow) {
        arrow->setAnchorPoint({0, 0});
        // The negative height lets the arrow stick out below the card, towards the station.
        arrow->setPosition(13 * s, -19.3f * s);
        infoBox->addChild(arrow);
    }
    if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("icon_boxtop_" + route->lineShortName + ".png")) {
        infoBox->addChild(badge);
        Utils::setPositionNative(badge, {2 * s, 1.5f * s});
    }
    addFrame(infoBox, "txt_title_" + stage->stationShortName + ".png", bw / 2 + 5 * s, bh - 18 * s);
    for (int k = 0; k < stage->trafficLevel; ++k) {
        engine::Sprite* man = engine::Sprite::createWithSpriteFrameName("icon_man.png");
        // The frame is the same on each turn, so one failure ends the row.
        if (!man) break;
        const float m = man->getContentSize().width;
        man->setPosition(85 * s + (m + 7 * s) * k, 65 * s);
        infoBox->addChild(man);
    }
    for (int k = 0; k < stage->helpLevel; ++k) {
        engine::Sprite* heart = engine::Sprite::createWithSpriteFrameName("icon_heart.png");
        if (!heart) break;
        heart->setPosition(85 * s + heart->getContentSize().width * k, 42 * s);
        infoBox->addChild(heart);
    }

    // The index in the route gives the station's place again: index 1 is 30 + 92 = 122 units from
    // the origin. onBoard shrinks it as it did the entry, so the card follows its station in a
    // narrow window.
    const int index = static_cast<int>(stages->indexOfObject(stage));
    const engine::Vec2 p = onBoard({routeOrigin.x + 30 * s + 92 * s * index, 118 * s});
    infoBox->setAnchorPoint({0, 0});
    addChild(infoBox, 0);
    if (index <= 2) {
        infoBox->setPosition(p.x - 26 * s, p.y + 40 * s);
        // Keeps the button over the card: 86 units right of its left edge and 20 above its bottom.
        // In the other branch it is 90 units.
        startButton->setPosition(p.x + 60 * s, p.y + 60 * s);
    } else {
        // To the left of the stage: on the right it would run off the screen.
        infoBox->setPosition(p.x - bw + 20 * s, p.y + 40 * s);
        startButton->setPosition(p.x + 110 * s - bw, p.y + 60 * s);
        // The card now lies left of the station, so the arrow moves to its right end.
        if (arrow) arrow->setPosition(bw - 35 * s, -20.5f * s);
    }
    // Comes after the card is placed, because addGoals reads the card's position.
    addGoals(stage);
    startButton->setVisible(true);
    startButton->stopActionByTag(pulseTag);
    // One pulse takes 0.8 seconds and rests for 1. The last step returns to 1.0, so the button
    // rests at its true size.
    startButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
                               {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f),
                                engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f),
                                engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(1)})))
        ->setTag(pulseTag);
}

// Needs infoBox in its final place. Without a goals picture the card simply stands alone.
void LineSelectScene::addGoals(LineData* stage)
{
    goalsBox = engine::Sprite::createWithSpriteFrameName("box_goals_zh.png");
    if (!goalsBox || !infoBox) return;
    const float s = designScale();
    const engine::Size size = goalsBox->getContentSize();
    // The picture's columns (carried, satisfaction, delay) and rows (one to
    // three emblems), as shares of its size.
    const float columnX[] = {140.0f / 340, 226.0f / 340, 302.0f / 340};
    // Heights count from the picture's bottom, so the first row, for one emblem, is the topmost.
    const float rowY[] = {114.0f / 210, 72.0f / 210, 30.0f / 210};
    const std::array<EmblemRule, 3> rules = EmblemRule::forStage(stage->stationId);
    // k is the emblem count less one: with 2 emblems earned, rows 0 and 1 are amber and row 2 is
    // white. A rule that is not valid leaves its row blank.
    for (int k = 0; k < 3; ++k) {
        if (!rules[k].isValid) continue;
        // The emblems the stage has given already stand out in amber.
        const engine::Color3B colour =
            k < stage->emblems ? engine::Color3B{255, 197, 12} : engine::Color3B::white();
        const std::string cells[] = {rules[k].percentGoal(), rules[k].satisfactionGoal(),
                                     rules[k].delayGoal()};
        for (int column = 0; column < 3; ++column) {
            engine::Label* cell = engine::Label::create(cells[column], "Arial", 7 * s);
            if (!cell) continue;
            cell->setColor(colour);
            cell->setPosition(columnX[column] * size.width, rowY[k] * size.height);
            goalsBox->addChild(cell);
        }
    }
    // Beside the card, on the side with room for it, level with its top.
    const float W = engine::Director::getInstance()->getWindowSize().width;
    // The card's anchor is its lower left corner, so card.x is its left edge and card.y its
    // bottom.
    const engine::Vec2 card = infoBox->getPosition();
    const engine::Size cardSize = infoBox->getContentSize();
    const float gap = 4 * s;
    // For example, a card at 200 that is 180 wide, a gap of 4 and a goals box of 160 end at 544.
    // That fits a window of 568; in one of 480 the box goes left, to 200 - 4 - 160 = 36.
    const bool isRight = card.x + cardSize.width + gap + size.width <= W;
    goalsBox->setAnchorPoint({0, 1});
    goalsBox->setPosition(isRight ? card.x + cardSize.width + gap : card.x - gap - size.width,
                          card.y + cardSize.height);
    addChild(goalsBox, 0);
}

// Pulls a point towards the board's middle by boardScale. With a scale of 0.8, s = 1 and a window
// 480 wide, (40, 20) becomes (240 - 160, 120 - 80) = (80, 40). Pass a point through once only, or
// it shrinks twice.
engine::Vec2 LineSelectScene::onBoard(engine::Vec2 point) const
{
    if (boardScale >= 1) return point;
    const float s = designScale();
    const float middle = engine::Director::getInstance()->getWindowSize().width / 2;
    return {middle + (point.x - middle) * boardScale, boardMiddle * s + (point.y - boardMiddle * s) * boardScale};
}

void LineSelectScene::onBtnClick(engine::Ref* sender)
{
    engine::Director* director = engine::Director::getInstance();
    // A tap while a scene change is running would start a second one.
    if (director->isInTransition()) return;
    if (sender == backButton) {
        ScreenExits::leave(&atlases, StationSelectScene::scene, ScreenExits::Slide::back);
    } else if (sender == startButton && selectedStage) {
        // Copied to a local so that the lambda holds the stage pointer itself. Using selectedStage
        // inside it would capture this scene, which may be gone by the time the next one is made.
        LineData* stage = selectedStage;
        ScreenExits::leave(&atlases, [stage] { return StationUpgradeScene::scene(stage); }, ScreenExits::Slide::forward);
    }
}
