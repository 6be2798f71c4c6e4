// MainMenuScene: construction, the buttons and the quit alert.
#include "scenes/MainMenuScene.h"

#include <ctime>

#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Dictionary.h"
#include "base/OrderedSet.h"
#include "base/String.h"
#include "base/UserDefaults.h"
#include "data/GlobalSetting.h"
#include "data/LocalizedString.h"
#include "data/RemoteSetting.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/Utils.h"
#include "game/Game.h"
#include "game/Passenger.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "network/BackendRequest.h"
#include "network/NativeBridge.h"
#include "network/NetworkLoader.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/NextScreenPictures.h"
#include "scenes/ScreenExits.h"
#include "scenes/SettingScene.h"
#include "scenes/StationSelectScene.h"
#include "scenes/TutorialScene.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"
#include "widgets/ScrollView.h"

namespace {

constexpr int frontZ = 2000;
// Above frontZ, so that the settings and tutorial overlays cover the buttons and the ticker as
// well as the crowd.
constexpr int overlayZ = 3000;
// The crowd tops up to one more walker than this.
constexpr unsigned crowdSize = 7;

}  // namespace

MainMenuScene* MainMenuScene::create() { return engine::createObject<MainMenuScene>(); }

// Builds the screen first, then starts the crowd, the sound and the settings request. update()
// uses the ticker, the crowd and the button menu without null checks, so scheduleUpdate() must
// stay behind their creation and the early returns.
bool MainMenuScene::init()
{
    if (!BaseScene::init()) return false;
    const float s = designScale();
    AnalyticsEvents::enterMenu();
    // Must come before buildTicker(), which reads its messages from the global setting: the saved
    // remote sections have to be in place by then.
    updateSetting();

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Empties the shared frame cache before this screen's atlases go in. Done any later, it would
    // also drop the frames that the sprites below look up by name.
    frames->removeAllSpriteFrames();
    frames->addSpriteFramesWithFile("common.plist");
    atlases.add("ui2.plist");

    engine::Sprite* background = engine::Sprite::create("android_bg.png");
    engine::Sprite* side = engine::Sprite::createWithSpriteFrameName("bg_side.png");
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("main_box_black.png");
    if (!background || !side || !box) return false;
    addChild(background, 0);
    Utils::setPositionNative(background, {0, 0});
    Utils::tileWindowWidth(background);
    addChild(side, frontZ);
    Utils::setPositionNative(side, {0, 0});
    box->setPosition(63 * s, 255 * s);
    addChild(box, frontZ);

    startButton = addMainButton("main_start.png", box);
    staffOfficeButton = addMainButton("main_staffoffice.png", startButton);
    tutorialButton = addMainButton("main_gamein.png", staffOfficeButton);
    settingButton = addMainButton("main_setting.png", tutorialButton);
    backButton = SpriteButton::create("button_back_zh.png", this, engine::selector(&MainMenuScene::onBtnClick));
    if (!startButton || !staffOfficeButton || !tutorialButton || !settingButton || !backButton) return false;
    // Hidden, yet still needed: it is handed to setClickDelegate() at the end, and onBtnClick()
    // knows the quit request by this sender.
    backButton->setVisible(false);
    buttonMenu = engine::Menu::create({startButton, staffOfficeButton, tutorialButton, settingButton, backButton});
    buttonMenu->setAnchorPoint({0, 0});
    buttonMenu->setPosition(0, 0);
    addChild(buttonMenu, frontZ);

    engine::Sprite* tickerBox = engine::Sprite::createWithSpriteFrameName("box_ad.png");
    if (!tickerBox) return false;
    tickerBox->setPosition(280 * s, 30 * s);
    addChild(tickerBox, frontZ);
    tickerLabel = engine::Label::create("", "Arial", 18 * s);
    tickerLabel->setColor({0, 0, 0});
    tickerLabel->setAnchorPoint({0, 0});
    // The first message's label is itself the scrolled container, and the other messages hang on
    // it as children. With touch off, only update() moves it.
    tickerWindow = engine::ScrollView::create({267 * s, 30 * s}, tickerLabel);
    tickerWindow->setTouchEnabled(false);
    tickerWindow->setDirection(engine::ScrollDirection::horizontal);
    tickerWindow->setPosition(146 * s, 20 * s);
    addChild(tickerWindow, frontZ);
    // Set before buildTicker(), which puts it into the message keys; update() later compares
    // against it to notice a change of language.
    languageSuffix = isEnglishInEffect() ? "_en" : "";
    buildTicker();
    tickerLabel->setPosition(0, 0);

    // The walkers' atlases go in before the crowd starts, since update() adds passengers from the
    // first frame on.
    frames->addSpriteFramesWithFile("passenger0.plist");
    frames->addSpriteFramesWithFile("passenger1.plist");
    crowd = engine::retained(Game::create());
    if (!crowd || !crowd->init(this)) return false;
    scheduleUpdate();

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Only a saved "0" mutes; a setting never saved, or holding anything else, leaves the volume
    // at 1. The music's volume follows the same rule.
    audio->setEffectsVolume(SaveStore::getSaveData(SaveKey::settingSound) == "0" ? 0 : 1);
    audio->setMusicVolume(SaveStore::getSaveData(SaveKey::settingMusic) == "0" ? 0 : 1);
    audio->playMusic("main_menu_crowd_noise.mp3", true);

    checkRemoteSetting();
    setClickDelegate(this, backButton);
    // The name has to match a row of the onward picture table; one that matches nothing queues
    // nothing.
    NextScreenPictures::preloadAfter("MainMenuScene");
    return true;
}

MainMenuScene::~MainMenuScene()
{
    engine::releaseAndClear(loader);
    engine::releaseAndClear(crowd);
}

// Each button takes its place from the one above it, so init() has to create them from top to
// bottom. Returns null when a picture or the button cannot be made.
SpriteButton* MainMenuScene::addMainButton(const char* icon, engine::Node* above)
{
    const float s = designScale();
    engine::Sprite* face = engine::Sprite::createWithSpriteFrameName("main_box.png");
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(icon);
    if (!face || !picture) return nullptr;
    picture->setAnchorPoint({0, 0});
    picture->setPosition(22 * s, 7 * s);
    face->addChild(picture, frontZ);
    // One image only: the button tints while pressed.
    SpriteButton* button = SpriteButton::create(face, nullptr, this, engine::selector(&MainMenuScene::onBtnClick));
    if (!button) return nullptr;
    // One height of `above` further down, less 3 units so that the boxes close up. At scale 1,
    // below a box at y 255 that is 60 high, the button stands at 255 - 60 + 3 = 198.
    button->setPosition(63 * s, above->getPosition().y - above->getContentSize().height + 3 * s);
    return button;
}

// Expects the label without children and languageSuffix up to date. In English the first key is
// ADMESSAGE1_en, otherwise ADMESSAGE1. Without a "setting" section the messages are empty and the
// width comes from empty labels.
void MainMenuScene::buildTicker()
{
    engine::Dictionary* setting = GlobalSetting::globalSetting()->objectForKey<engine::Dictionary>("setting");
    auto message = [&](int n) {
        const std::string key = "ADMESSAGE" + std::to_string(n) + languageSuffix;
        return setting ? setting->valueForKey(key)->getText() : std::string();
    };
    const float s = designScale();
    tickerLabel->setString(message(1));
    // The running width is both the next message's left edge and, at the end, the length that
    // update() scrolls past. Widths of 200 and 150 put the third message at 350.
    tickerWidth = tickerLabel->getContentSize().width;
    for (int n = 2; n <= 4; ++n) {
        engine::Label* next = engine::Label::create(message(n), "Arial", 18 * s);
        next->setColor({0, 0, 0});
        next->setAnchorPoint({0, 0});
        next->setPosition(tickerWidth, 0);
        tickerLabel->addChild(next);
        tickerWidth += next->getContentSize().width;
    }
}

void MainMenuScene::update(float dt)
{
    const float s = designScale();
    // 20 design units a second, whatever the frame rate.
    float x = tickerLabel->getPosition().x - 20 * s * dt;
    const std::string suffix =
        isEnglishInEffect() ? "_en" : "";
    if (suffix != languageSuffix) {
        languageSuffix = suffix;
        tickerLabel->setColor({0, 0, 0});
        tickerLabel->setAnchorPoint({0, 0});
        // The old language's second to fourth messages are children of the label; left in place,
        // they would lie under the new ones. The first is simply overwritten by buildTicker().
        tickerLabel->removeAllChildren();
        buildTicker();
        x = 0;
    }
    // Once the text has left the window and 130 more units have passed, it starts again just right
    // of the 267 unit wide window. At scale 1 with a width of 800 it jumps from -930 to 270, a
    // round of 1200 units or 60 seconds.
    if (x < -tickerWidth - 130 * s) x = 270 * s;
    tickerLabel->setPosition(x, tickerLabel->getPosition().y);

    // Adds at most one walker a frame, so the crowd fills up over several frames and stops at
    // eight.
    if (crowd->getPassengers()->count() <= crowdSize) crowd->addPassengerFreeMode();
    // Lower figures in front.
    for (engine::Ref* member : *crowd->getPassengers()) {
        auto* walker = static_cast<Passenger*>(member);
        // A walker at y 40 gets 1960 and one at y 100 gets 1900, so the lower one is drawn in
        // front. Any height above 0 keeps them behind the buttons at frontZ.
        walker->setZOrder(frontZ - static_cast<int>(walker->getPosition().y));
    }
    // Overlays' buttons may lie over the menu's: the menu below keeps still
    // while one is open.
    buttonMenu->setEnabled(!hasOverlay());
}

void MainMenuScene::onBtnClick(engine::Ref* sender)
{
    engine::Director* director = engine::Director::getInstance();
    // During a transition the old menu can still receive a press, which would leave the screen a
    // second time.
    if (hasOverlay() || director->isInTransition()) return;
    if (sender == backButton) {
        NativeBridge::createAlert(LocalizedString("QUIT_GAME"), "", LocalizedString("YES"));
        NativeBridge::addAlertButton(LocalizedString("CANCEL"));
        NativeBridge::showAlert(this);
    } else if (sender == startButton) {
        ScreenExits::leave(&atlases, StationSelectScene::scene, ScreenExits::Slide::forward);
    } else if (sender == staffOfficeButton) {
        engine::AudioEngine::getInstance()->playMusic("customer_bgm.mp3", true);
        ScreenExits::leave(&atlases, CustomerCenterScene::create, ScreenExits::Slide::forward);
    } else if (sender == tutorialButton) {
        addChild(TutorialScene::create(), overlayZ);
        // Takes effect at once instead of at the next update(), which switches the menu on again
        // when the overlay is gone.
        buttonMenu->setEnabled(false);
    } else if (sender == settingButton) {
        callSetting();
    }
}

void MainMenuScene::callSetting()
{
    addChild(SettingScene::create(), overlayZ);
    buttonMenu->setEnabled(false);
}

void MainMenuScene::alertViewClickedButtonAtIndex(int index, const std::string&)
{
    // Index 0 is taken as YES, the button named in createAlert(); CANCEL is added after it. Any
    // other index leaves the game running.
    if (index == 0) engine::Director::getInstance()->end();
}

void MainMenuScene::updateSetting() { RemoteSetting::applySaved(GlobalSetting::globalSetting()); }

void MainMenuScene::checkRemoteSetting()
{
    const std::string url = RemoteSetting::dueRequestUrl(std::time(nullptr), BackendRequest::currentSettingUrl());
    // An empty address means that no request is due now.
    if (url.empty()) return;
    // Lets go of an earlier request before its pointer is overwritten. The new loader is released
    // by onLoaded() or by the destructor.
    engine::releaseAndClear(loader);
    loader = NetworkLoader::loadJSON(url, this, engine::selector(&MainMenuScene::onLoaded));
}

void MainMenuScene::onLoaded()
{
    // The reply is only handed over to be kept. The ticker on show is not rebuilt here.
    if (loader) RemoteSetting::keepReply(loader->getJsonString());
    // Last: releasing the loader may end the call it came from.
    engine::releaseAndClear(loader);
}
