/*
 * Builds the screen where a stage's staff, gate keepers and two station upgrades are bought before
 * a run. scene creates the object and passes the stage to initWithStation, which lays out the
 * panels, buttons and slot items and then listens for "UPDATE_COIN". That notification drives
 * updateCoin, which refreshes both totals and lets the two checks swap a dim card for a bright one
 * once the stage's flag is set. The station buttons open a Popup through offerStationUpgrade,
 * while staff items open their own. A file-wide pointer to the newest screen tells other code
 * which stage is being upgraded.
 */
#include "scenes/StationUpgradeScene.h"

#include <algorithm>
#include <string>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Array.h"
#include "base/Create.h"
#include "base/Dictionary.h"
#include "base/NotificationCenter.h"
#include "base/String.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "data/LocalizedString.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StaffData.h"
#include "data/Utils.h"
#include "game/GameLayer.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/GateKeeper.h"
#include "scenes/LineSelectScene.h"
#include "scenes/Popup.h"
#include "scenes/ScreenExits.h"
#include "scenes/StaffItem.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

namespace {

constexpr int pulseTag = 1;
constexpr int barZ = 10;
// Popup receives these two through StaffData::kind, the same field in which StaffItem puts its
// staff kinds 1 to 3.
constexpr int capacityKind = 7;
constexpr int satisfactionKind = 6;

// The newest upgrade screen; the one it replaces may go after it came.
const StationUpgradeScene* upgradingScreen = nullptr;

// Where the parts go on a window W wide, in design units s. The two station
// upgrades are small cards in the Station row beside the back button, the
// stage's name between them and the start button; the staff and gate keeper rows are
// centred and spread over the width the window has, up to a comfortable
// spacing, so no part crosses a panel's edge and a wide window is used.
struct Layout {
    float W, s;
    static constexpr float cardScale = 0.55f;
    engine::Vec2 capacityCard() const { return {112 * s, 30 * s}; }
    engine::Vec2 satisfactionCard() const { return {160 * s, 30 * s}; }
    // The card's "+" at its top-left corner.
    static engine::Vec2 plusOf(engine::Vec2 card, float s) { return {card.x - 19 * s, card.y + 19 * s}; }
    // Midway between the satisfaction card's right edge and the start button's left one.
    engine::Vec2 stageName() const { return {(181 * s + W - 119 * s) / 2, 30 * s}; }
    // Six slots span 5.55 steps, and 2.78 is about half of that, which centres the row. At W = 470
    // and s = 1 the step is 390 / 6.5 = 60, so slot 0 stands at 68.2 and slot 5 at 401.2. On a
    // narrow window the step stops shrinking at 45 units, on a wide one it stops growing at 90.
    float staffX(unsigned i) const
    {
        // The first slot stands a little apart from the five behind it.
        const float step = std::clamp((W - 80 * s) / 6.5f, 45 * s, 90 * s);
        const float place = i == 0 ? 0 : 1.55f + static_cast<float>(i - 1);
        return W / 2 + (place - 2.78f) * step;
    }
    // Cars count from 0, and 1.5 is the middle of four. At W = 480 and s = 1 the step is 100,
    // which puts them at 90, 190, 290 and 390.
    float carX(unsigned car) const
    {
        const float step = std::clamp((W - 80 * s) / 4, 80 * s, 170 * s);
        return W / 2 + (static_cast<float>(car) - 1.5f) * step;
    }
};

// Worked out anew from the window on each call, so a card swapped later lands where the same
// formulas put the first one.
Layout layout()
{
    return {engine::Director::getInstance()->getWindowSize().width, designScale()};
}

// The bundle's "setting" value as a price; a negative one costs nothing.
int costOf(const char* key)
{
    auto* setting = GlobalSetting::globalSetting()->objectForKey<engine::Dictionary>("setting");
    // Without a "setting" dictionary the price is 0.
    const int cost = setting ? setting->valueForKey(key)->intValue() : 0;
    return cost < 0 ? 0 : cost;
}

// A missing frame adds nothing and gives null, so callers that keep the result have to check it.
engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, float x, float y, int z = 0)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    parent->addChild(sprite, z);
    return sprite;
}

engine::Sprite* addCard(engine::Node* parent, const std::string& frame, engine::Vec2 at)
{
    engine::Sprite* card = addFrame(parent, frame, at.x, at.y);
    if (card) card->setScale(Layout::cardScale);
    return card;
}

}  // namespace

namespace {

// A sprite that can take itself off the screen at the end of its actions.
class Sparkle : public engine::Sprite {
public:
    void removeSelf() { removeFromParent(true); }
};

}  // namespace

// Shared with StaffItem. The caller places the sparkle and adds it; the animation plays 18 frames
// of 0.06 s, about 1.1 s, and the sprite then removes itself. If the sparkle cannot be made, a
// plain sprite without actions is tried instead, and callers check the result for null.
engine::Sprite* getAnim()
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* first = cache->getSpriteFrameByName("plusAnima0001.png");
    auto* sparkle = first ? engine::createObject<Sparkle>(first) : nullptr;
    if (!sparkle) return engine::Sprite::createWithSpriteFrameName("plusAnima0001.png");
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 18; ++i) {
        char name[32];
        // Gives plusAnima0001.png to plusAnima0018.png. A frame missing from the cache is skipped,
        // which shortens the animation.
        std::snprintf(name, sizeof name, "plusAnima00%02d.png", i);
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    sparkle->runAction(engine::Sequence::create({engine::Animate::create(engine::Animation::create(frames, 0.06f)),
                                                 engine::CallFunc::create(sparkle, engine::selector(&Sparkle::removeSelf))}));
    return sparkle;
}

StationUpgradeScene* StationUpgradeScene::create() { return engine::createObject<StationUpgradeScene>(); }

// Two steps, because create takes no arguments: init sets up the base scene, and initWithStation
// builds the content. A null stage gives null.
StationUpgradeScene* StationUpgradeScene::scene(LineData* stage)
{
    StationUpgradeScene* screen = create();
    return screen && screen->initWithStation(stage) ? screen : nullptr;
}

bool StationUpgradeScene::init() { return BaseScene::init(); }

// Null while no upgrade screen exists.
LineData* StationUpgradeScene::getUpgradingStage()
{
    return upgradingScreen ? upgradingScreen->getStage() : nullptr;
}

// The notification centre must not keep an observer that is gone, and the two releases match the
// retains in initWithStation.
StationUpgradeScene::~StationUpgradeScene()
{
    engine::NotificationCenter::getInstance()->removeObserver(this, "UPDATE_COIN");
    engine::releaseAndClear(staffSlots);
    engine::releaseAndClear(gateKeeperSlots);
    // Cleared only if it still points here. When a second upgrade screen is built before the first
    // is destroyed, the pointer already belongs to the second and has to stay.
    if (upgradingScreen == this) upgradingScreen = nullptr;
}

// Runs once, after init. The labels, cards and buttons have to be in place before the first
// updateCoin, which uses the labels and buttons unchecked.
bool StationUpgradeScene::initWithStation(LineData* line)
{
    if (!line) return false;
    AnalyticsEvents::enterUpgrade();
    stage = line;
    upgradingScreen = this;
    // Textures no longer in use go before this screen's atlases load, so that both sets need not
    // be in memory together.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("common.plist");
    atlases.add("p7.plist");

    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float W = window.width;
    const float H = window.height;
    const float s = designScale();
    const std::string language = isEnglishInEffect() ? "en" : "zh";

    addChild(engine::ColorLayer::create({181, 222, 236, 255}, W, H), -2);
    engine::Sprite* topBar = engine::Sprite::create("android_img_upper.png");
    engine::Sprite* staffPanel = engine::Sprite::create("android_icon_basecut1_" + language + ".png");
    engine::Sprite* stationPanel = engine::Sprite::create("android_icon_basecut2_" + language + ".png");
    if (!topBar || !staffPanel || !stationPanel) return false;
    addChild(topBar, barZ);
    Utils::setPositionNative(topBar, {0, 0});
    topBar->setPosition(topBar->getPosition().x, topBar->getPosition().y + s);
    Utils::spanWindowWidth(topBar);
    const float bar = topBar->getContentSize().height;
    addFrame(this, "txt_titleupgrade.png", W / 2, H - bar / 2, barZ);
    addFrame(this, "icon_qormoney.png", 30 * s, H - bar / 2, barZ);
    // Both totals start with placeholder text, which updateCoin replaces below.
    moneyLabel = engine::Label::create("9999", "KABELU.TTF", 18 * s, {65 * s, 20 * s}, engine::TextAlignment::left);
    moneyLabel->setPosition(74 * s, H - bar / 2);
    addChild(moneyLabel, barZ);
    addFrame(this, "icon_gold.png", W - 30 * s, H - bar / 2, barZ);
    emblemLabel = engine::Label::create("9999", "KABELU.TTF", 18 * s, {65 * s, 20 * s}, engine::TextAlignment::right);
    emblemLabel->setPosition(W - 78 * s, H - bar / 2);
    addChild(emblemLabel, barZ);
    addChild(staffPanel, 0);
    Utils::setPositionNative(staffPanel, {0, 127 * s});
    addChild(stationPanel, 0);
    Utils::setPositionNative(stationPanel, {0, 235 * s});
    const Layout at = layout();
    // Both cards start dim; the first updateCoin swaps in the bright picture for an upgrade the
    // stage already has.
    capacityCard = addCard(this, "button_flowcard_dim_zh.png", at.capacityCard());
    satisfactionCard = addCard(this, "button_cartcard_dim_zh.png", at.satisfactionCard());
    addFrame(this, "txt_title_" + stage->stationShortName + ".png", at.stageName().x, at.stageName().y);

    const engine::Selector click = engine::selector(&StationUpgradeScene::onBtnClick);
    backButton = SpriteButton::create("button_back_zh.png", this, click);
    startButton = SpriteButton::create("button_comestart_zh.png", this, click);
    capacityButton = SpriteButton::create("button_staffadd.png", this, click);
    satisfactionButton = SpriteButton::create("button_staffadd.png", this, click);
    if (!backButton || !startButton || !capacityButton || !satisfactionButton) return false;
    backButton->setPosition(48 * s, 30 * s);
    startButton->setPosition(W - 70 * s, 30 * s);
    capacityButton->setPosition(Layout::plusOf(at.capacityCard(), s));
    satisfactionButton->setPosition(Layout::plusOf(at.satisfactionCard(), s));
    engine::Menu* menu = engine::Menu::create({backButton, startButton, capacityButton, satisfactionButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 0);

    DataManager* data = DataManager::getInstance();
    // The screen holds its own reference to both lists until its destructor runs, and the two
    // set-up calls below read them.
    staffSlots = engine::retained(data->getStaffList(stage));
    gateKeeperSlots = engine::retained(data->getGateKeeperList(stage));
    setupListMenu();
    setupListMenu2();

    startButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
                               {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f),
                                engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f),
                                engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(1)})))
        ->setTag(pulseTag);

    // Upgrades bought on an earlier visit are shown bright at once; the flag keeps checkUpgrade1
    // and checkUpgrade2 from playing the sparkle for them. It must be off again before
    // notifications arrive, or a fresh purchase would get none.
    building = true;
    updateCoin();
    building = false;
    engine::NotificationCenter::getInstance()->addObserver(this, engine::selector(&StationUpgradeScene::updateCoin),
                                                           "UPDATE_COIN");
    setClickDelegate(this, backButton);
    return true;
}

// The place goes by the slot's index, so a slot whose item cannot be made leaves a gap and the
// others do not move up.
void StationUpgradeScene::setupListMenu()
{
    const float s = designScale();
    for (unsigned i = 0; i < staffSlots->count(); ++i) {
        StaffItem* item = StaffItem::create(staffSlots->objectAtIndex<StaffData>(i));
        if (!item) continue;
        item->setPosition(layout().staffX(i), 220 * s);
        addChild(item, 0);
    }
}

// The four car icons are drawn whatever the list holds. Keepers go two to a car, j / 2 being the
// car: with car 1 at x = 190 and s = 1, keepers 2 and 3 stand at 171 and 203.
void StationUpgradeScene::setupListMenu2()
{
    const float s = designScale();
    const Layout at = layout();
    for (unsigned k = 0; k < 4; ++k) addFrame(this, "icon_cart" + std::to_string(k + 1) + ".png", at.carX(k), 148 * s);
    for (unsigned j = 0; j < gateKeeperSlots->count(); ++j) {
        GateKeeper* item = GateKeeper::create(gateKeeperSlots->objectAtIndex<StaffData>(j));
        if (!item) continue;
        // A pair of keepers straddles its car's icon.
        item->setPosition(at.carX(j / 2) + (j % 2 == 0 ? -19 * s : 13 * s), 114 * s);
        addChild(item, 0);
    }
}

// Called once directly while building and then for "UPDATE_COIN"; the sender is not used. The
// checks run each time, because the stage's flags are how this screen learns of a station
// purchase.
void StationUpgradeScene::updateCoin(engine::Ref*)
{
    DataManager* data = DataManager::getInstance();
    emblemLabel->setString(std::to_string(data->getCoin()));
    moneyLabel->setString(std::to_string(SaveStore::getMoney()));
    checkUpgrade1();
    checkUpgrade2();
}

// The plus button's visibility doubles as the mark that the card is still dim. Hiding it makes
// later calls return at once, so the card is swapped and the sparkle played a single time.
void StationUpgradeScene::checkUpgrade1()
{
    if (!stage->capacityUpgraded || !capacityButton->isVisible()) return;
    const engine::Vec2 at = layout().capacityCard();
    capacityButton->setVisible(false);
    if (capacityCard) capacityCard->removeFromParent();
    // Null if the frame is missing; the old card is gone by then and its place stays empty.
    capacityCard = addCard(this, "button_flowcard_zh.png", at);
    if (building) return;
    if (engine::Sprite* sparkle = getAnim()) {
        sparkle->setPosition(at);
        addChild(sparkle, 1);
    }
}

// The same swap for the satisfaction card, with its own flag and button.
void StationUpgradeScene::checkUpgrade2()
{
    if (!stage->satisfactionUpgraded || !satisfactionButton->isVisible()) return;
    const engine::Vec2 at = layout().satisfactionCard();
    satisfactionButton->setVisible(false);
    if (satisfactionCard) satisfactionCard->removeFromParent();
    satisfactionCard = addCard(this, "button_cartcard_zh.png", at);
    if (building) return;
    if (engine::Sprite* sparkle = getAnim()) {
        sparkle->setPosition(at);
        addChild(sparkle, 1);
    }
}

// Wraps a station upgrade in a StaffData made for this one popup, since initWithData takes nothing
// else; it belongs to no slot list. Unlike StaffItem, it sets no call-back: the result shows when
// updateCoin next finds the stage's flag set.
void StationUpgradeScene::offerStationUpgrade(int kind, const char* costKey)
{
    StaffData* offer = StaffData::create();
    offer->kind = kind;
    offer->locked = true;
    offer->unlockCost = costOf(costKey);
    Popup* popup = Popup::create();
    if (!popup || !popup->initWithData(offer)) return;
    // The screen is the running scene whenever its buttons act; on itself the popup also opens
    // on a screen that is not running yet (a run that starts at the popup).
    addChild(popup);
}

// Presses are ignored while an overlay such as a popup is open or a transition runs.
void StationUpgradeScene::onBtnClick(engine::Ref* sender)
{
    engine::Director* director = engine::Director::getInstance();
    if (hasOverlay() || director->isInTransition()) return;
    if (sender == backButton) {
        // The stage knows its route by id only, so the catalogue is asked for the route the stage
        // list needs.
        StationData* route = DataManager::getInstance()->getStationById(stage->lineId);
        ScreenExits::leave(&atlases, [route] { return LineSelectScene::scene(route); }, ScreenExits::Slide::back);
    } else if (sender == startButton) {
        // The function given to leave holds the stage, not this screen.
        LineData* line = stage;
        ScreenExits::leave(&atlases, [line] { return GameLayer::scene(line, ScreenExits::gameExits()); },
                           ScreenExits::Slide::forward);
        // These still read the stage member after leave has been called, so it has to remain valid
        // until this method returns.
        AnalyticsEvents::enterGame();
        AnalyticsEvents::playGame(stage->lineId, stage->stationId);
    } else if (sender == capacityButton) {
        offerStationUpgrade(capacityKind, "STATION_CAPACITY_UPGRADE_COST");
    } else if (sender == satisfactionButton) {
        offerStationUpgrade(satisfactionKind, "STATION_SATISFACTION_UPGRADE_COST");
    }
}
