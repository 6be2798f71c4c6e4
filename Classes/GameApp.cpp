#include "GameApp.h"

#include "HelloWorld.h"
#include "ScreenRemake.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/UserDefaults.h"
#include "data/GlobalSetting.h"
#include "data/LanguageFrameName.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "game/GameLayer.h"
#include "network/AnalyticsEvents.h"
#include "scene/Director.h"
#include "scenes/ScreenExits.h"

bool GameApp::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    // Pictures are drawn for a screen 768 pixels high: at this factor a
    // full-height picture spans the window on any screen.
    director->setContentScaleFactor(768.0f / director->getWindowSize().height);
    engine::log("setContentScaleFactor:%f", director->getContentScaleFactor());
    director->setAnimationInterval(1.0 / 60);
    // A bundle that fails its check (a salt set for a private backend without
    // re-signing) ends the run here, before a frame is shown or a save made.
    GlobalSetting::globalSetting();
    LanguageFrameName::install();
    director->runWithScene(HelloWorld::scene());
    return true;
}

std::function<bool()> GameApp::_isSharedGamePaused = [] {
    GameLayer* game = GameLayer::sharedGame();
    return game && game->isPaused();
};
std::function<void()> GameApp::_pauseSharedGame = [] {
    if (GameLayer* game = GameLayer::sharedGame()) game->gamePauseLayer();
};

void GameApp::setSharedGame(std::function<bool()> isPaused, std::function<void()> pauseLayer)
{
    _isSharedGamePaused = std::move(isPaused);
    _pauseSharedGame = std::move(pauseLayer);
}

void GameApp::applicationDidEnterBackground()
{
    if (_pauseSharedGame) _pauseSharedGame();
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->pause();
    SaveStore::flushSaveData();
    engine::AudioEngine::getInstance()->pauseMusic();
    AnalyticsEvents::endStartGame();
}

void GameApp::applicationWillEnterForeground()
{
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    director->resume();
    // A game paused on the way to the background keeps its music paused
    // until the player resumes it from the pause overlay.
    const bool isGamePaused = _isSharedGamePaused && _isSharedGamePaused();
    if (!isGamePaused) engine::AudioEngine::getInstance()->resumeMusic();
}

bool GameApp::applicationDidResize()
{
    if (!ScreenRemake::canCreateAgain()) return false;
    engine::Director* director = engine::Director::getInstance();
    const float oldFactor = director->getContentScaleFactor();
    // The new screen's pictures take their sizes from the factor as it is made.
    director->setContentScaleFactor(768.0f / director->getWindowSize().height);
    engine::Scene* again = ScreenRemake::createAgain();
    if (!again) {
        director->setContentScaleFactor(oldFactor);
        return false;
    }
    // Made already, before the screen it replaces lets its atlases go: the
    // two are the same screen and share them.
    ScreenExits::leave(nullptr, [again] { return again; }, ScreenExits::Slide::none);
    return true;
}

void GameApp::setLanguage(engine::Language language)
{
    // Straight into the store: the catalogue is not built before launch.
    engine::UserDefaults::getInstance()->setStringForKey(SaveKey::settingLang,
                                                         language == engine::Language::english ? "0" : "1");
}
