// A game model on a recording screen: a running scene with a screen that
// implements GameView and writes down every request of the model, a small
// settings bundle with one stage (values a test may change before start()),
// the real passenger, staff and interface atlases, and a stage record.
// Random draws are seeded per test; tests queue exact draws where they matter.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/RecordingScreen.h"
#include "base/AssertReporter.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/OrderedSet.h"
#include "base/RandomSource.h"
#include "base/UserDefaults.h"
#include "data/BundleFixture.h"
#include "data/LineData.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "game/Passenger.h"
#include "game/Staff.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

// Passenger types of the test bundle. Their names are real type numbers, so
// the real atlases have their frames; the roles are the test's own.
inline std::vector<BundleEntry> testPassengerTypes()
{
    auto type = [](const char* name, const char* mode, const char* initBad, const char* qJumping, const char* rush,
                   const char* leave, const char* behavior) {
        return BundleEntry{name,
                           {{"passengerID", name},
                            {"mode", mode},
                            {"initBad", initBad},
                            {"badIcon", "1"},
                            {"qJumping", qJumping},
                            {"rush", rush},
                            {"leave", leave},
                            {"behavior", behavior},
                            {"walkSpeed", "0.2"},
                            {"walkbadSpeed", "0.3"},
                            {"walkFrameIntTime", "0.1"},
                            {"walkbadFrameIntTime", "0.15"},
                            {"stayFrameIntTime", "0.3"}}};
    };
    return {type("1", "0", "0", "0", "1", "0", ""),  type("2", "4", "0", "0", "0", "0", "smoking"),
            type("3", "5", "0", "0", "0", "0", ""),  type("4", "1", "0", "1", "0", "0", "cutting"),
            type("5", "2", "1", "0", "0", "0", ""),  type("6", "0", "0", "0", "1", "0", ""),
            type("7", "2", "0", "0", "0", "1", "")};
}

class GameFixture : public testing::Test {
protected:
    static constexpr float W = 1280, H = 720, s = H / 1536;

    void SetUp() override
    {
        engine::Director::destroyInstance();
        engine::Director::getInstance()->setWindowSize({W, H});
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
        engine::RandomSource::getInstance()->seed(1);
        std::srand(1);
        engine::AssertReporter::destroyInstance();
        station = {{"stationID", "1"},
                   {"lineID", "1"},
                   {"stationShortName", "test"},
                   {"requirePassenger", "20"},
                   {"upgradeCapacity", "150"},
                   {"upgradeSatisfaction", "0"},
                   {"TRAINCOMING", "30"},
                   {"TRAINWAITING", "50"},
                   {"RUSHTIME", "0.1"},
                   {"TRAINCAPACITY", "6"},
                   {"NUMBEROFBAD", "1"},
                   {"NUMBEROFINITBAD", "0"},
                   {"NUMBEROFMODE5", "0"},
                   {"NUMBEROFOUT", "1"},
                   {"BADPROBABILITY", "20"},
                   {"BADINTERVAL", "4"},
                   {"MAXPASSENGER", "16"},
                   {"deductSatisfaction", "1"},
                   {"LITTERINGPERCENTAGE", "10"},
                   {"LITTERINGPROBABILITY", "1:10,2:10"},
                   {"PASSENGERPROBABILITY", "1:10,6:10"},
                   {"trainID", "1"},
                   {"numberOfPlatform", "2"},
                   {"TOTALROUND", "3"},
                   {"direction", "1"},
                   {"isTerminal", "0"},
                   {"emblem3", "85,70,12,120"},
                   {"emblem2", "60,50,30,60"},
                   {"emblem1", "30,30,60,20"}};
        setting = {{"TRAINSPEED", "12"},
                   {"DOORCLOSINGALERT", "26"},
                   {"GAMETIMEOUT", "60"},
                   {"DOORCLOSINGDELAY", "2"},
                   {"STAFFTIME", "3"}};
    }

    void TearDown() override
    {
        if (game) {
            game->release();
            game = nullptr;
        }
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        engine::releaseAndClear(line);
        engine::RandomSource::destroyInstance();
        engine::AnimationCache::getInstance()->removeAllAnimations();
        bundle.reset();
    }

    // The bundle, the atlases, the screen and the model, set up as the game
    // screen does (initPassenger only when asked).
    Game* start(bool placeFirstPassengers = false)
    {
        // The last start's data directory goes first: made before it went, the new one would put
        // back a removed directory as the writable path when it goes in turn.
        bundle.reset();
        bundle = std::make_unique<BundleFixture>(std::vector<BundleSection>{});
        if (authoredStage == 0) writeBundle();
        for (const auto& [key, value] : storeValues) engine::UserDefaults::getInstance()->setIntegerForKey(key, value);
        if (authoredStage == 0)
            engine::FileUtils::getInstance()->setSearchPaths({bundle->assets(), DWELL_ASSET_DIR});
        else
            engine::FileUtils::getInstance()->setSearchPaths({DWELL_ASSET_DIR});
        for (const char* atlas : {"passenger0.plist", "passenger1.plist", "staff0.plist", "ui.plist"}) {
            EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas)) << atlas;
        }
        engine::releaseAndClear(line);
        line = engine::retained(LineData::create());
        line->stationId = authoredStage == 0 ? 1 : authoredStage;
        line->lineId = 1;
        line->capacityUpgraded = capacityUpgraded;
        line->satisfactionUpgraded = satisfactionUpgraded;
        screen = RecordingScreen::create({W, H});
        scene->addChild(screen);
        game = Game::create();
        game->retain();
        screen->game = game;
        game->init(screen, line);
        if (placeFirstPassengers) game->initPassenger();
        return game;
    }

    // A passenger of `type` set up at `at` in `mode` (its bundle mode for -1).
    Passenger* addPassenger(const std::string& type, engine::Vec2 at, int mode = -1, bool allowBad = false)
    {
        Passenger* p = Passenger::spriteWithPosition(at, type, game, allowBad);
        if (!p) return nullptr;
        screen->platform->addChild(p);
        game->getPassengers()->addObject(p);
        if (mode >= 0)
            p->setup(mode);
        else
            p->setup();
        return p;
    }

    std::vector<Passenger*> passengers() const
    {
        std::vector<Passenger*> list;
        for (engine::Ref* p : *game->getPassengers()) list.push_back(static_cast<Passenger*>(p));
        return list;
    }
    std::vector<Staff*> staff() const
    {
        std::vector<Staff*> list;
        for (engine::Ref* m : *game->getStaffMembers()) list.push_back(static_cast<Staff*>(m));
        return list;
    }

    static void frame(float dt = 1.0f / 60) { engine::Director::getInstance()->mainLoop(dt); }
    // Runs the game clock as the screen does: time, then the step.
    void play(float seconds, float dt = 1.0f / 30)
    {
        for (float t = 0; t < seconds; t += dt) {
            game->runningTime += dt;
            game->cycleTime = game->runningTime - game->cycleStart;
            game->updateGame(dt);
            frame(dt);
        }
    }
    // Passes scene time without stepping the model.
    static void wait(float seconds, float dt = 1.0f / 30)
    {
        for (float t = 0; t < seconds; t += dt) frame(dt);
    }

    std::map<std::string, std::string> station;
    std::map<std::string, std::string> setting;
    std::vector<BundleEntry> passengerTypes = testPassengerTypes();
    // The stage of the shipped bundle to play instead of the test's own.
    int authoredStage = 0;
    // Save-store integers written before the model is made.
    std::map<std::string, int> storeValues;
    bool capacityUpgraded = false;
    bool satisfactionUpgraded = false;
    engine::LogCapture quiet;
    engine::Scene* scene = nullptr;  // held by the director
    RecordingScreen* screen = nullptr;
    Game* game = nullptr;  // retained
    LineData* line = nullptr;
    std::unique_ptr<BundleFixture> bundle;

private:
    // "station" and "passenger" hold entries by key; "setting" is flat.
    void writeBundle()
    {
        auto dictionaryOf = [](const auto& values) {
            engine::Dictionary* d = engine::Dictionary::create();
            for (const auto& [key, value] : values) d->setObject(engine::String::create(value), key);
            return d;
        };
        engine::Dictionary* root = engine::Dictionary::create();
        engine::Dictionary* stations = engine::Dictionary::create();
        stations->setObject(dictionaryOf(station), "1");
        root->setObject(stations, "station");
        root->setObject(dictionaryOf(setting), "setting");
        engine::Dictionary* types = engine::Dictionary::create();
        for (const BundleEntry& entry : passengerTypes) types->setObject(dictionaryOf(entry.values), entry.key);
        root->setObject(types, "passenger");
        bundle->writeBundle(engine::PropertyList::toXml(root));
    }
};
