#include "scenes/StationUpgradeScene.h"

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

constexpr int kPulseTag = 1;
constexpr int kBarZ = 10;
constexpr int kCapacityKind = 7;
constexpr int kSatisfactionKind = 6;

// The newest upgrade screen; the one it replaces may go after it came.
const StationUpgradeScene* upgradingScreen = nullptr;

// The bundle's "setting" value as a price; a negative one costs nothing.
int costOf(const char* key)
{
    auto* setting = GlobalSetting::globalSetting()->objectForKey<engine::Dictionary>("setting");
    const int cost = setting ? setting->valueForKey(key)->intValue() : 0;
    return cost < 0 ? 0 : cost;
}

engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, float x, float y, int z = 0)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

namespace {

// A sprite that can take itself off the screen at the end of its actions.
class Sparkle : public engine::Sprite {
public:
    void removeSelf() { removeFromParent(true); }
};

}  // namespace

engine::Sprite* getAnim()
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* first = cache->getSpriteFrameByName("plusAnima0001.png");
    auto* sparkle = first ? engine::createObject<Sparkle>(first) : nullptr;
    if (!sparkle) return engine::Sprite::createWithSpriteFrameName("plusAnima0001.png");
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 18; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "plusAnima00%02d.png", i);
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    sparkle->runAction(engine::Sequence::create({engine::Animate::create(engine::Animation::create(frames, 0.06f)),
                                                 engine::CallFunc::create(sparkle, engine::selector(&Sparkle::removeSelf))}));
    return sparkle;
}

StationUpgradeScene* StationUpgradeScene::create() { return engine::createObject<StationUpgradeScene>(); }

StationUpgradeScene* StationUpgradeScene::scene(LineData* stage)
{
    StationUpgradeScene* screen = create();
    return screen && screen->initWithStation(stage) ? screen : nullptr;
}

bool StationUpgradeScene::init() { return BaseScene::init(); }

LineData* StationUpgradeScene::getUpgradingStage()
{
    return upgradingScreen ? upgradingScreen->getStage() : nullptr;
}

StationUpgradeScene::~StationUpgradeScene()
{
    engine::NotificationCenter::getInstance()->removeObserver(this, "UPDATE_COIN");
    engine::releaseAndClear(staffSlots);
    engine::releaseAndClear(gateKeeperSlots);
    if (upgradingScreen == this) upgradingScreen = nullptr;
}

bool StationUpgradeScene::initWithStation(LineData* line)
{
    if (!line) return false;
    AnalyticsEvents::enterUpgrade();
    stage = line;
    upgradingScreen = this;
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
    addChild(topBar, kBarZ);
    Utils::setPositionNative(topBar, {0, 0});
    topBar->setPosition(topBar->getPosition().x, topBar->getPosition().y + s);
    Utils::spanWindowWidth(topBar);
    const float bar = topBar->getContentSize().height;
    addFrame(this, "txt_titleupgrade.png", W / 2, H - bar / 2, kBarZ);
    addFrame(this, "icon_qormoney.png", 30 * s, H - bar / 2, kBarZ);
    moneyLabel = engine::Label::create("9999", "KABELU.TTF", 18 * s, {65 * s, 20 * s}, engine::TextAlignment::left);
    moneyLabel->setPosition(74 * s, H - bar / 2);
    addChild(moneyLabel, kBarZ);
    addFrame(this, "icon_gold.png", W - 30 * s, H - bar / 2, kBarZ);
    emblemLabel = engine::Label::create("9999", "KABELU.TTF", 18 * s, {65 * s, 20 * s}, engine::TextAlignment::right);
    emblemLabel->setPosition(W - 78 * s, H - bar / 2);
    addChild(emblemLabel, kBarZ);
    addChild(staffPanel, 0);
    Utils::setPositionNative(staffPanel, {0, 127 * s});
    addChild(stationPanel, 0);
    Utils::setPositionNative(stationPanel, {0, 235 * s});
    capacityCard = addFrame(this, "button_flowcard_dim_zh.png", 48 * s, 221 * s);
    satisfactionCard = addFrame(this, "button_cartcard_dim_zh.png", 48 * s, 113 * s);
    addFrame(this, "txt_title_" + stage->stationShortName + ".png", W / 2, 30 * s);

    const engine::Selector click = engine::selector(&StationUpgradeScene::onBtnClick);
    backButton = SpriteButton::create("button_back_zh.png", this, click);
    startButton = SpriteButton::create("button_comestart_zh.png", this, click);
    capacityButton = SpriteButton::create("button_staffadd.png", this, click);
    satisfactionButton = SpriteButton::create("button_staffadd.png", this, click);
    if (!backButton || !startButton || !capacityButton || !satisfactionButton) return false;
    backButton->setPosition(48 * s, 30 * s);
    startButton->setPosition(W - 70 * s, 30 * s);
    capacityButton->setPosition(18 * s, 259 * s);
    satisfactionButton->setPosition(18 * s, 150 * s);
    engine::Menu* menu = engine::Menu::create({backButton, startButton, capacityButton, satisfactionButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 0);

    DataManager* data = DataManager::getInstance();
    staffSlots = engine::retained(data->getStaffList(stage));
    gateKeeperSlots = engine::retained(data->getGateKeeperList(stage));
    setupListMenu();
    setupListMenu2();

    startButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
                               {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f),
                                engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f),
                                engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(1)})))
        ->setTag(kPulseTag);

    building = true;
    updateCoin();
    building = false;
    engine::NotificationCenter::getInstance()->addObserver(this, engine::selector(&StationUpgradeScene::updateCoin),
                                                           "UPDATE_COIN");
    setClickDelegate(this, backButton);
    return true;
}

void StationUpgradeScene::setupListMenu()
{
    const float s = designScale();
    for (unsigned i = 0; i < staffSlots->count(); ++i) {
        StaffItem* item = StaffItem::create(staffSlots->objectAtIndex<StaffData>(i));
        if (!item) continue;
        item->setPosition(150 * s + 45 * s * i - (i == 0 ? 25 * s : 0), 220 * s);
        addChild(item, 0);
    }
}

void StationUpgradeScene::setupListMenu2()
{
    const float s = designScale();
    for (int k = 0; k < 4; ++k) addFrame(this, "icon_cart" + std::to_string(k + 1) + ".png", 133 * s + 80 * s * k, 142 * s);
    for (unsigned j = 0; j < gateKeeperSlots->count(); ++j) {
        GateKeeper* item = GateKeeper::create(gateKeeperSlots->objectAtIndex<StaffData>(j));
        if (!item) continue;
        item->setPosition(106 * s + 40 * s * j + (j % 2 == 0 ? 8 * s : 0), 108 * s);
        addChild(item, 0);
    }
}

void StationUpgradeScene::updateCoin(engine::Ref*)
{
    DataManager* data = DataManager::getInstance();
    emblemLabel->setString(std::to_string(data->getCoin()));
    moneyLabel->setString(std::to_string(SaveStore::getMoney()));
    checkUpgrade1();
    checkUpgrade2();
}

void StationUpgradeScene::checkUpgrade1()
{
    if (!stage->capacityUpgraded || !capacityButton->isVisible()) return;
    const float s = designScale();
    capacityButton->setVisible(false);
    if (capacityCard) capacityCard->removeFromParent();
    capacityCard = addFrame(this, "button_flowcard_zh.png", 48 * s, 221 * s);
    if (building) return;
    if (engine::Sprite* sparkle = getAnim()) {
        sparkle->setPosition(48 * s, 221 * s);
        addChild(sparkle, 1);
    }
}

void StationUpgradeScene::checkUpgrade2()
{
    if (!stage->satisfactionUpgraded || !satisfactionButton->isVisible()) return;
    const float s = designScale();
    satisfactionButton->setVisible(false);
    if (satisfactionCard) satisfactionCard->removeFromParent();
    satisfactionCard = addFrame(this, "button_cartcard_zh.png", 48 * s, 113 * s);
    if (building) return;
    if (engine::Sprite* sparkle = getAnim()) {
        sparkle->setPosition(48 * s, 113 * s);
        addChild(sparkle, 1);
    }
}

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

void StationUpgradeScene::onBtnClick(engine::Ref* sender)
{
    engine::Director* director = engine::Director::getInstance();
    if (hasOverlay() || director->isInTransition()) return;
    if (sender == backButton) {
        StationData* route = DataManager::getInstance()->getStationById(stage->lineId);
        ScreenExits::leave(&atlases, [route] { return LineSelectScene::scene(route); }, ScreenExits::Slide::back);
    } else if (sender == startButton) {
        LineData* line = stage;
        ScreenExits::leave(&atlases, [line] { return GameLayer::scene(line, ScreenExits::gameExits()); },
                           ScreenExits::Slide::forward);
        AnalyticsEvents::enterGame();
        AnalyticsEvents::playGame(stage->lineId, stage->stationId);
    } else if (sender == capacityButton) {
        offerStationUpgrade(kCapacityKind, "STATION_CAPACITY_UPGRADE_COST");
    } else if (sender == satisfactionButton) {
        offerStationUpgrade(kSatisfactionKind, "STATION_SATISFACTION_UPGRADE_COST");
    }
}
