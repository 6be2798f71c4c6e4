#include "GameApp.h"

#include "HelloWorld.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "data/DataManager.h"
#include "data/LanguageFrameName.h"
#include "network/AnalyticsEvents.h"
#include "scene/Director.h"

bool GameApp::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    // Pictures are drawn for a screen 768 pixels high: at this factor a
    // full-height picture spans the window on any screen.
    director->setContentScaleFactor(768.0f / director->getWindowSize().height);
    engine::log("setContentScaleFactor:%f", director->getContentScaleFactor());
    director->setAnimationInterval(1.0 / 60);
    LanguageFrameName::install();
    director->runWithScene(HelloWorld::scene());
    return true;
}

void GameApp::applicationDidEnterBackground()
{
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->pause();
    DataManager::getInstance()->flushSaveData();
    engine::AudioEngine::getInstance()->pauseMusic();
    AnalyticsEvents::endStartGame();
}

void GameApp::applicationWillEnterForeground()
{
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    director->resume();
    engine::AudioEngine::getInstance()->resumeMusic();
}
