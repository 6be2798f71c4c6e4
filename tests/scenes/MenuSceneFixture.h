// The menu screens as a player meets them: the shipped assets and settings
// bundle, a fresh data directory, a 1280 x 720 window, silent sound and a
// scripted host. Each test runs a screen, steps frames and taps where the
// player would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "analytics/AnalyticsReporter.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/Settings.h"
#include "base/TempDataDir.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LanguageFrameName.h"
#include "data/LocalizedString.h"
#include "host/HostBridge.h"
#include "host/ScriptedHost.h"
#include "input/KeypadDispatcher.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

class MenuSceneFixture : public testing::Test {
protected:
    void SetUp() override
    {
        _searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        // The art is built before the tests: without it a screen test would pass on nothing.
        ASSERT_TRUE(std::filesystem::exists(std::string(DWELL_ASSET_DIR) + "/common.plist"))
            << "no generated art in " << DWELL_ASSET_DIR;
        engine::FileUtils::getInstance()->setSearchPaths({DWELL_ASSET_DIR});
        writeConfig("");
        engine::Director::destroyInstance();
        engine::Director* director = engine::Director::getInstance();
        director->setWindowSize({1280, 720});
        director->setContentScaleFactor(768.0f / 720);
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        auto host = std::make_unique<engine::ScriptedHost>();
        host->setAnswer("getOpenUDID", "device-1");
        _host = host.get();
        engine::HostBridge::getInstance()->setHost(std::move(host));
        LanguageFrameName::install();
        engine::UserDefaults::getInstance()->setStringForKey("setting_lang", "0");
    }

    void TearDown() override
    {
        engine::Director::destroyInstance();
        engine::TouchDispatcher::getInstance()->removeAllDelegates();
        engine::KeypadDispatcher::getInstance()->removeAllDelegates();
        engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        engine::HostBridge::destroyInstance();
        engine::AnalyticsReporter::destroyInstance();
        DataManager::destroyInstance();
        GlobalSetting::unload();
        clearLocalizedStrings();
        engine::AutoreleasePool::current().drain();
        engine::FileUtils::getInstance()->setSearchPaths(_searchPaths);
    }

    // dwell.conf in the data directory, then the settings read again.
    void writeConfig(const std::string& text)
    {
        _data.write("dwell.conf", text);
        engine::Settings::getInstance()->load();
    }

    static void run(engine::Scene* scene)
    {
        ASSERT_NE(scene, nullptr);
        engine::Director* director = engine::Director::getInstance();
        if (director->getSceneCount() == 0) {
            director->runWithScene(scene);
        } else {
            director->replaceScene(scene);
        }
        frames(2);
    }
    static void frames(int count, float dt = 1.0f / 60)
    {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(dt);
    }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    // Where a node's centre is on the window.
    static engine::Vec2 centreOf(const engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Finger down and up at the point, one frame apart.
    static void tap(engine::Vec2 at)
    {
        // Held as the shell holds a contact: a frame drains the pool the touch was made in.
        engine::Touch* touch = engine::retained(engine::Touch::create(at));
        engine::TouchDispatcher::getInstance()->touchesBegan({touch});
        frames(1);
        engine::TouchDispatcher::getInstance()->touchesEnded({touch});
        touch->release();
        frames(1);
    }
    static void tap(const engine::Node* node) { tap(centreOf(node)); }
    static void back()
    {
        engine::KeypadDispatcher::getInstance()->backClicked();
        frames(1);
    }

    std::size_t messages(const std::string& method) const { return _host->getMessages(method).size(); }

    engine::AutoreleasePool _pool;
    TempDataDir _data;
    engine::ScriptedHost* _host = nullptr;  // owned by the bridge
    std::vector<std::string> _searchPaths;
};
