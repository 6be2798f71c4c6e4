/*
 * Builds the title picture with its tap area and pulsing caption, and takes the player on to the
 * main menu. The tap area, the caption and the Enter and Space keys all end in menuPlayCallback,
 * which reads the first-run save value to choose between leaving at once and showing the terms. On
 * the terms route control comes back through webViewClickedButtonAtIndex, which schedules
 * firstRun, and that stores the value and leaves. These steps share busy and accepted: with either
 * one set, menuPlayCallback returns without doing anything.
 */
#include "HelloWorld.h"

#include <vector>

#include "actions/DelayTime.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Log.h"
#include "base/UserDefaults.h"
#include "data/GlobalSetting.h"
#include "data/LanguageFrameName.h"
#include "data/LocalizedString.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/Utils.h"
#include "menu/Menu.h"
#include "menu/MenuItemSprite.h"
#include "network/AnalyticsEvents.h"
#include "network/NativeBridge.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NextScreenPictures.h"
#include "scenes/ScreenExits.h"

namespace {

constexpr int pulseTag = 1;
// accepted is already set while this delay runs, so taps made during it are ignored.
constexpr float acceptDelay = 0.3f;
// A run that only passes through the title (a --scene run, a quick quit)
// starts no decoding ahead; a player looking at it gets the menu's pictures.
constexpr float preloadDelay = 0.5f;
constexpr const char* termsPage = "file:///android_asset/tc.htm";

const char* const effectFiles[] = {
    "alert_bubble.mp3",  "cannot_close_door.mp3", "clean.mp3",           "click.mp3",
    "train_arrival_1.mp3", "train_arrival_2.mp3", "train_arrival_3.mp3", "train_arrival_4.mp3",
    "train_arrival_pa.mp3", "train_departure.mp3", "train_departure_pa_1.mp3", "train_departure_pa_2.mp3",
    "close_door_button.mp3", "close_door_alert.mp3", "wrong.mp3", "pause.mp3",
    "quiz_correct.mp3",  "result_display.mp3",
};
const char* const musicFiles[] = {"main_menu_crowd_noise.mp3", "quiz_bgm.mp3", "customer_bgm.mp3", "line_station_bgm.mp3"};

// One round is 0.1 + 0.2 + 0.2 + 0.2 + 0.1 = 0.8 s of scaling and a 1 s rest, so the pulse repeats
// every 1.8 s. The last step goes back to 1.0, so the caption rests at its normal size.
engine::Action* pulse()
{
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, 1.1f),
         engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(1)}));
}

}  // namespace

engine::Scene* HelloWorld::scene()
{
    engine::Scene* scene = engine::Scene::create();
    HelloWorld* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

HelloWorld* HelloWorld::create() { return engine::createObject<HelloWorld>(); }

bool HelloWorld::init()
{
    if (!Layer::init()) return false;
    // First: a bundle that fails its check must end the run before a picture
    // is made or a value stored.
    GlobalSetting::globalSetting();

    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float W = window.width;
    const float H = window.height;

    // A picture that is missing leaves a gap (its loader has said which);
    // the screen still takes the tap that leads on.
    if (engine::Sprite* background =
            engine::Sprite::create(LanguageFrameName::resolvePicture("bg_android.png"))) {
        background->setAnchorPoint({0.5f, 0.5f});
        background->setPosition(W / 2, H / 2);
        addChild(background, 0);
        Utils::tileWindowWidth(background);
        engine::log("size : %f %f %f %f", W, background->getContentSize().width, H,
                    background->getContentSize().height);
    }
    // An invisible button over the middle of the screen takes the tap.
    auto tapImage = [&] {
        // Each call makes a new sprite, one for the button's normal look and one for its pressed
        // look. An empty sprite has no size to tap, so the fallback is given one: in a 1024 x 768
        // window it is 256 x 256, which the scales 4 and 3 below stretch to the whole window.
        engine::Sprite* image = engine::Sprite::create("play_button.png");
        if (!image) {
            image = engine::Sprite::create();
            image->setContentSize({W / 4, H / 3});
        }
        image->setOpacity(0);
        return image;
    };
    auto* tapArea = engine::MenuItemSprite::create(tapImage(), tapImage(), this,
                                                   engine::selector(&HelloWorld::menuPlayCallback));
    tapArea->setAnchorPoint({0.5f, 0.5f});
    tapArea->setScaleX(4);
    tapArea->setScaleY(3);
    tapArea->setOpacity(0);
    tapArea->setPosition(W / 2, H / 2);
    std::vector<engine::MenuItemSprite*> items{tapArea};
    // The caption a player reads is a button too: the tap area above only
    // grazes its top edge.
    if (engine::Sprite* caption =
            engine::Sprite::create(LanguageFrameName::resolvePicture("startgame.png"))) {
        auto* captionButton = engine::MenuItemSprite::create(caption, nullptr, this,
                                                             engine::selector(&HelloWorld::menuPlayCallback));
        captionButton->setAnchorPoint({0.5f, 0.5f});
        captionButton->setPosition(W / 2, H / 5);
        captionButton->runAction(pulse())->setTag(pulseTag);
        items.push_back(captionButton);
    }
    engine::Menu* menu = engine::Menu::create(items);
    // With the menu at the origin, the button positions worked out from the window size hold as
    // window positions.
    menu->setPosition(0, 0);
    addChild(menu, 1);

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const char* effect : effectFiles) audio->preloadEffect(effect);
    for (const char* music : musicFiles) audio->preloadMusic(music);

    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    // Chinese is the default language.
    if (store->getStringForKey(SaveKey::settingLang, "").empty()) store->setStringForKey(SaveKey::settingLang, "1");

    addFlurry();
    setKeypadEnabled(true);
    scheduleOnce(engine::selector(&HelloWorld::preloadMenu), preloadDelay);
    return true;
}

void HelloWorld::preloadMenu(float)
{
    NextScreenPictures::preloadAfter("HelloWorld");
}

void HelloWorld::onEnter()
{
    // Leaving for the main menu keeps busy set, so it is cleared here for a layer that is shown
    // again. accepted is not reset and lasts as long as the layer.
    busy = false;
    Layer::onEnter();
}

bool HelloWorld::keyPressed(engine::Key key)
{
    if (key != engine::Key::enter && key != engine::Key::space) return false;
    // Both keys return true even when menuPlayCallback ignored the press.
    menuPlayCallback(this);
    return true;
}

void HelloWorld::addFlurry() { AnalyticsEvents::startSession(); }

void HelloWorld::menuPlayCallback(engine::Ref*)
{
    if (busy || accepted) return;
    busy = true;
    // Any non-empty value counts as a recorded first run; firstRun writes "1". busy stays set on
    // this route, so a second tap cannot start a second leave.
    if (!SaveStore::getSaveData(SaveKey::firstRun).empty()) {
        ScreenExits::leave(nullptr, MainMenuScene::create, ScreenExits::Slide::none);
        return;
    }
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    NativeBridge::showWebView(termsPage, engine::Rect(0, 0, window.width, window.height), LocalizedString("ACCEPT"),
                              this);
    // Until the terms are accepted every tap shows them again.
    busy = false;
}

void HelloWorld::webViewClickedButtonAtIndex(int)
{
    // A repeated call is dropped here, so firstRun is scheduled only once. The flag is set now and
    // not in firstRun, because a tap during the delay would otherwise show the terms again.
    if (accepted) return;
    accepted = true;
    scheduleOnce(engine::selector(&HelloWorld::firstRun), acceptDelay);
}

void HelloWorld::firstRun(float)
{
    const float H = engine::Director::getInstance()->getWindowSize().height;
    engine::Application* application = engine::Application::getInstance();
    const int language = application ? static_cast<int>(application->getCurrentLanguage()) : 0;
    AnalyticsEvents::startGame(H, language);
    // The value is flushed before the screen changes, so a run that ends in the menu does not
    // bring the terms back. If the run ends before this point the value stays empty, and the next
    // run's tap shows them again.
    SaveStore::setSaveData(SaveKey::firstRun, "1");
    SaveStore::flushSaveData();
    ScreenExits::leave(nullptr, MainMenuScene::create, ScreenExits::Slide::none);
}
