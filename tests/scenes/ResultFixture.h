// The result screens on a 1280 x 720 window over the generated assets: a small
// bundle (route 1 with stages 3, 2, 1; route 2 with stages 10 to 6), a fresh
// data directory, silent audio, a scripted host, and the settings pointing the
// score upload at `useBackend`'s address (nothing listens on port 9 unless a test serves
// there).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsReporter.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/AssertReporter.h"
#include "base/AutoreleasePool.h"
#include "base/Create.h"
#include "base/FileUtils.h"
#include "base/RandomSource.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "data/BundleFixture.h"
#include "data/DataManager.h"
#include "data/LanguageFrameName.h"
#include "data/LineData.h"
#include "data/StationData.h"
#include "data/Utils.h"
#include "host/HostBridge.h"
#include "host/ScriptedHost.h"
#include "http/HttpClient.h"
#include "input/KeypadDispatcher.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "menu/MenuItemSprite.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TransitionScene.h"
#include "scenes/ResultScene.h"

namespace resulttest {

// Its emblem rules are those of the shipped stages 3 and 2 (the fail marks
// and goals of the result follow them).
inline BundleEntry stage(int stationId, int lineId, const std::string& shortName, const std::string& lineName)
{
    const bool isSecond = stationId == 2;
    return {std::to_string(stationId),
            {{"stationID", std::to_string(stationId)},
             {"lineID", std::to_string(lineId)},
             {"stationShortName", shortName},
             {"lineShortName", lineName},
             {"unlockPoint", "0"},
             {"position", "0_0"},
             {"trafficLevel", "2"},
             {"helpLevel", "3"},
             {"emblem1", isSecond ? "42,32,58,60" : "41,31,59,60"},
             {"emblem2", isSecond ? "67,52,29,100" : "66,51,29,90"},
             {"emblem3", isSecond ? "86,72,11,150" : "86,71,12,140"}}};
}

// The options do not depend on the arguments, so questions differ in id, titles and right answer:
// question(1, 2) is keyed "1", titled "Question 1" in English, and has answerID "2".
inline BundleEntry question(int quizId, int answerId)
{
    const std::string id = std::to_string(quizId);
    return {id,
            {{"quizID", id},
             {"title", "問題" + id},
             {"title_en", "Question " + id},
             {"option1", "甲"},
             {"option2", "乙"},
             {"option3", "丙"},
             {"option4", "丁"},
             {"option1_en", "Stand clear"},
             {"option2_en", "Push in"},
             {"option3_en", "Run"},
             {"option4_en", "Shout"},
             {"answerID", std::to_string(answerId)},
             {"desc", "說明"},
             {"desc_en", "Let passengers off first."}}};
}

// The order of the entries matters. The outcome cases expect a cleared stage to lead to the one
// listed after it on the same route: 3 leads to 2, 2 leads to 1, and 1 has no next although stage
// 10 of route 2 follows in the list.
inline BundleSection stations()
{
    return {"station",
            {stage(3, 1, "fishmarket", "harbour"), stage(2, 1, "ferrysquare", "harbour"),
             stage(1, 1, "anchorbay", "harbour"), stage(10, 2, "wheatfield", "meadow"),
             stage(9, 2, "windmill", "meadow"), stage(8, 2, "orchard", "meadow"), stage(7, 2, "cowbell", "meadow"),
             stage(6, 2, "meadowend", "meadow")}};
}

class ResultFixture : public testing::Test {
protected:
    static constexpr const char* kNobodyListens = "http://127.0.0.1:9/";

    // A derived fixture can pass other sections. The bundle is made here and not in SetUp, because
    // useBackend() already writes into its data directory there.
    explicit ResultFixture(std::vector<BundleSection> sections = {stations(), {"quiz", {question(1, 2)}}})
    {
        // The bundle is signed with the salt in effect: the built-in one.
        engine::Settings::getInstance()->load();
        bundle = std::make_unique<BundleFixture>(sections);
    }

    void SetUp() override
    {
        engine::Director::destroyInstance();
        engine::Director* director = engine::Director::getInstance();
        director->setWindowSize({1280, 720});
        // The factor is 768 divided by the window height, about 1.067 for 720. It has to change
        // along with the window size above.
        director->setContentScaleFactor(768.0f / 720);
        engine::TouchDispatcher::getInstance()->removeAllDelegates();
        engine::KeypadDispatcher::getInstance()->removeAllDelegates();
        engine::FileUtils::getInstance()->addSearchPath(DWELL_ASSET_DIR);
        LanguageFrameName::install();
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        auto host = std::make_unique<engine::ScriptedHost>();
        host->setAnswer("getOpenUDID", "device-1");
        engine::HostBridge::getInstance()->setHost(std::move(host));
        useBackend(kNobodyListens);
        // Messages gathered from here on are the ones TearDown() looks through, so complaints from
        // before this test's own scene do not count against it.
        engine::AssertReporter::destroyInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        // One pass of the main loop before the test body, so that tests add their layers after the
        // scene has been handed to the loop.
        frame();
    }

    void TearDown() override
    {
        // This has to come before the singletons are torn down. It makes a sprite frame name that
        // cannot be found fail a test that otherwise passed.
        EXPECT_EQ(missingFrames(), std::vector<std::string>{});
        engine::Director::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::AnalyticsReporter::destroyInstance();
        engine::HostBridge::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        engine::RandomSource::destroyInstance();
        engine::AutoreleasePool::current().drain();
        // The bundle goes last because its data directory is where the settings, the store file
        // and the analytics log are kept, and the singletons above work with those files.
        bundle.reset();
    }

    // Settings as the installation would have them: the upload's address.
    void useBackend(const std::string& url)
    {
        data().write(engine::Settings::fileName, "backend_url = " + url + "\n");
        // An ASSERT leaves only the function it stands in, so after a failed load the failure is
        // recorded but the calling test still goes on.
        ASSERT_TRUE(engine::Settings::getInstance()->load());
    }

    static void frame(float dt = 1.0f / 60) { engine::Director::getInstance()->mainLoop(dt); }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) frame();
    }
    // Frames until the board shows its buttons; false when they have not come within 2,000
    // frames, so a board that never finishes counting fails at once, not at ctest's time-out.
    static bool framesUntilButtons(ResultScene* result)
    {
        for (int i = 0; i < 2000 && !result->areButtonsShown(); ++i) frame();
        return result->areButtonsShown();
    }
    // Frames until no transition runs (and at least one).
    static void settle()
    {
        int guard = 0;
        do frame();
        while (engine::Director::getInstance()->isInTransition() && ++guard < 300);
        frame();
    }

    // A seed under which the next draw of Utils::getRandom(1, 3), the go-on
    // button's, gives `wanted`.
    static std::uint32_t seedDrawing(int wanted)
    {
        // The search uses up the matching draw, so the caller has to seed again with the returned
        // value, as in seed(seedDrawing(2)). The loop has no other way out: `wanted` must be 1, 2
        // or 3.
        for (std::uint32_t seed = 1;; ++seed) {
            engine::RandomSource::getInstance()->seed(seed);
            if (Utils::getRandom(1, 3) == wanted) return seed;
        }
    }

    const TempDataDir& data() const { return bundle->data(); }
    static engine::UserDefaults* store() { return engine::UserDefaults::getInstance(); }

    // What the store file on disk holds now.
    std::map<std::string, std::string> savedOnDisk() const
    {
        // Reads the file and not the store in memory, so a value that was set but not yet flushed
        // does not appear. Text that fails to parse is recorded as a failure, and whatever entries
        // were filled in are still returned.
        engine::UserDefaults::Entries entries;
        std::string problem;
        EXPECT_TRUE(engine::UserDefaults::parse(data().read(engine::UserDefaults::fileName), entries, problem))
            << problem;
        return entries;
    }
    std::string savedText(const std::string& key) const
    {
        // A key that is absent and a key stored with empty text both come back as "".
        const auto entries = savedOnDisk();
        const auto found = entries.find(key);
        return found == entries.end() ? "" : found->second;
    }

    // Returns the object from the data manager's own list, not a copy, so tests can compare stages
    // by pointer and see a change such as unlocking. An unknown id gives null.
    static LineData* line(int stationId)
    {
        for (engine::Ref* route : *DataManager::getInstance()->getStationList()) {
            for (engine::Ref* object : *static_cast<StationData*>(route)->lines) {
                auto* stage = static_cast<LineData*>(object);
                if (stage->stationId == stationId) return stage;
            }
        }
        return nullptr;
    }

    static bool shows(const engine::Node* node, const std::string& frameName)
    {
        // A null node, or one that is not a sprite, counts as not showing the frame. Tests can
        // therefore pass getChildByTag() straight in, and a missing child becomes a failed check.
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                             engine::Sprite::resolveFrameName(frameName)));
    }
    static bool buttonShows(const engine::MenuItemSprite* button, const std::string& frameName)
    {
        return button && shows(button->getNormalImage(), frameName);
    }

    // A finger down on the node's centre, lifted a frame later.
    static void tap(const engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        // The press goes through the touch dispatcher at the node's centre in world coordinates,
        // unlike activate(), which calls the button directly. The node must not be null.
        engine::Touch* touch = engine::Touch::create(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        engine::TouchDispatcher::getInstance()->touchesBegan({touch});
        frame();
        engine::TouchDispatcher::getInstance()->touchesEnded({touch});
        frame();
    }

    // The screen running once transitions are over: the scene, or the layer a
    // plain scene holds, as a T; null when it is another.
    template <class T>
    static T* landedOn()
    {
        engine::Node* running = engine::Director::getInstance()->getRunningScene();
        // During a transition the running scene is the transition itself, so the incoming scene is
        // looked at instead. Failing a direct match, only the first child is tried, not deeper
        // ones.
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) running = transition->getInScene();
        if (auto* screen = dynamic_cast<T*>(running)) return screen;
        return running && !running->getChildren().empty() ? dynamic_cast<T*>(running->getChildren()[0]) : nullptr;
    }

    // The analytics scene names reported so far.
    std::vector<std::string> scenesReported()
    {
        // Flushed first so that events still held in memory are in the file when it is read. The
        // names keep the order of the file's lines, which lets a test compare the whole sequence
        // of screens.
        engine::AnalyticsReporter::getInstance()->flush();
        std::vector<std::string> names;
        std::istringstream in(data().read(engine::AnalyticsReporter::fileName));
        for (std::string text; std::getline(in, text);) {
            const auto entry = nlohmann::json::parse(text, nullptr, false);
            if (entry.value("name", "") == "EnterScene") names.push_back(entry["parameters"].value("SceneName", ""));
        }
        return names;
    }

    static std::vector<std::string> missingFrames()
    {
        std::vector<std::string> missing;
        for (const std::string& message : engine::AssertReporter::getInstance()->getMessages()) {
            // Other assertion messages are passed over here and do not fail the fixture.
            if (message.find("Invalid spriteFrameName") != std::string::npos) missing.push_back(message);
        }
        return missing;
    }

    std::unique_ptr<BundleFixture> bundle;
    // A test that replaces the running scene and goes on must store the new one here, or later
    // layers would be added to a scene that is no longer shown.
    engine::Scene* scene = nullptr;  // held by the director
};

}  // namespace resulttest
