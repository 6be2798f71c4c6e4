// The screens of the customer service centre as a player meets them: the
// real generated assets and settings bundle, a fresh data directory with its
// own "dwell.conf", a 1280 x 720 window at the game's content scale, silent
// audio. Tests press buttons with real touches and the back key, and step
// frames at 60 per second.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analytics/AnalyticsReporter.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/AssertReporter.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/Settings.h"
#include "base/TempDataDir.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LanguageFrameName.h"
#include "http/HttpClient.h"
#include "input/KeypadDispatcher.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

class CentreFixture : public testing::Test {
protected:
    void SetUp() override
    {
        _searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({DWELL_ASSET_DIR});
        engine::Director::destroyInstance();
        engine::Director* director = engine::Director::getInstance();
        director->setWindowSize({1280, 720});
        director->setContentScaleFactor(768.0f / 720);
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        LanguageFrameName::install();
        configure("");
    }

    void TearDown() override
    {
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        engine::AnalyticsReporter::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::AssertReporter::destroyInstance();
        DataManager::destroyInstance();
        GlobalSetting::unload();
        engine::FileUtils::getInstance()->setSearchPaths(_searchPaths);
        engine::Settings::getInstance()->load();
    }

    // Settings lines ("key = value") for this run; the catalogue is built anew.
    void configure(const std::string& lines)
    {
        data.write("dwell.conf", lines);
        engine::Settings::getInstance()->load();
        DataManager::destroyInstance();
    }

    void setLanguage(bool isEnglish)
    {
        engine::UserDefaults::getInstance()->setStringForKey("setting_lang", isEnglish ? "0" : "1");
    }

    static void run(engine::Scene* scene)
    {
        engine::Director::getInstance()->runWithScene(scene);
        frames(2);
    }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Frames until `done` holds, the backend answering on its own threads.
    static bool framesUntil(const std::function<bool()>& done, double seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

    // A finger down and up on the centre of the node, as a player taps it.
    static void tap(engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    static void tapAt(engine::Vec2 point)
    {
        engine::Touch* touch = engine::Touch::create(point);
        engine::TouchDispatcher::getInstance()->touchesBegan({touch});
        engine::TouchDispatcher::getInstance()->touchesEnded({touch});
    }
    static void back() { engine::KeypadDispatcher::getInstance()->backClicked(); }

    // Messages of every assertion raised about a missing sprite frame.
    static std::vector<std::string> missingFrames()
    {
        std::vector<std::string> missing;
        for (const std::string& message : engine::AssertReporter::getInstance()->getMessages())
            if (message.find("Invalid spriteFrameName") != std::string::npos) missing.push_back(message);
        return missing;
    }

    TempDataDir data;

private:
    std::vector<std::string> _searchPaths;
};
