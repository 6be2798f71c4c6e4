// Any stage dictionary runs through the game's set-up and a few hundred
// simulated seconds of play, with and without a player closing the doors and
// sending staff, without a crash, a hang or undefined behaviour. The input is
// text, one KEY=VALUE a line: the stage's own keys (missing ones stay
// missing), "p<N>.KEY" for a key of passenger type N, "play=1" for a player.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../game/RecordingScreen.h"
#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/PropertyList.h"
#include "base/RandomSource.h"
#include "base/String.h"
#include "base/UserDefaults.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

namespace {

// Sets both the frame names and the bundle's passenger types. Raising it needs more entries in
// `modes` in writeBundle(), since the added slots would be null pointers.
constexpr int typeCount = 8;

// Frames for every name the model asks for, cut from one small texture.
void addFrames()
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 16, 32, SDL_PIXELFORMAT_RGBA32);
    // The texture owns the surface.
    engine::Texture* texture = engine::Texture::create(surface, "fuzz");
    auto add = [&](const std::string& name) {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::create(texture), name);
    };
    // Names follow type, action and frame number, from "1_walk_1.png" to "8_hurt_3.png": 8 types,
    // 7 actions and 3 frames give 168 names for the same texture.
    for (int t = 1; t <= typeCount; ++t) {
        for (const char* action : {"walk", "walkbad", "stay", "staybad", "block", "rush", "hurt"}) {
            for (int n = 1; n <= 3; ++n) add(std::to_string(t) + "_" + action + "_" + std::to_string(n) + ".png");
        }
    }
    for (const char* who : {"1b", "1g", "2b"}) {
        for (const char* action : {"appear", "process", "vanish", "walk", "stay", "block"}) {
            for (int n = 1; n <= 2; ++n) {
                // Each staff frame is added twice, plain and with "-flip", such as
                // "staff1b_walk_2.png" and "staff1b_walk_2-flip.png".
                const std::string stem = std::string("staff") + who + "_" + action + "_" + std::to_string(n);
                add(stem + ".png");
                add(stem + "-flip.png");
            }
        }
    }
    for (const char* icon : {"icon_redqm.png", "icon_wave.png", "icon_badbehavior.png", "icon_dot1.png"}) add(icon);
}

// A bundle with a flat "setting" section, passenger types 1 to 8 and an
// empty stage 1, signed, in a directory of its own.
void writeBundle(const std::string& dir)
{
    engine::Dictionary* root = engine::Dictionary::create();
    engine::Dictionary* setting = engine::Dictionary::create();
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"TRAINSPEED", "12"},
                                     {"DOORCLOSINGALERT", "26"},
                                     {"GAMETIMEOUT", "60"},
                                     {"DOORCLOSINGDELAY", "2"},
                                     {"STAFFTIME", "3"}})
        setting->setObject(engine::String::create(value), key);
    root->setObject(setting, "setting");
    engine::Dictionary* types = engine::Dictionary::create();
    // Type t reads entry t - 1, so type 4 gets mode "4" and type 5 mode "5"; types 6 to 8 use 0, 2
    // and 1 again.
    const char* modes[typeCount] = {"0", "1", "2", "4", "5", "0", "2", "1"};
    for (int t = 1; t <= typeCount; ++t) {
        engine::Dictionary* type = engine::Dictionary::create();
        const std::pair<const char*, std::string> values[] = {
            {"mode", modes[t - 1]}, {"initBad", t == 7 ? "1" : "0"}, {"badIcon", std::to_string(t % 3)},
            {"qJumping", t == 2 || t == 8 ? "1" : "0"}, {"rush", t == 6 || t == 1 ? "1" : "0"},
            {"leave", t == 3 ? "1" : "0"}, {"behavior", t % 2 ? "x" : ""}, {"walkSpeed", "0.3"},
            {"walkbadSpeed", "0.4"}, {"walkFrameIntTime", "0.1"}, {"walkbadFrameIntTime", "0.1"},
            {"stayFrameIntTime", "0.3"}};
        for (const auto& [key, value] : values) type->setObject(engine::String::create(value), key);
        types->setObject(type, std::to_string(t));
    }
    root->setObject(types, "passenger");
    engine::Dictionary* stations = engine::Dictionary::create();
    // Only a placeholder: each input puts its own stage under "1" before the game is made.
    stations->setObject(engine::Dictionary::create(), "1");
    root->setObject(stations, "station");
    const std::string text = engine::PropertyList::toXml(root);
    std::ofstream(dir + "globalsetting.plist", std::ios::binary) << text;
    // The digest is made from the byte count of the plist, so both files must come from the same
    // `text`. Binary mode keeps the size on disk equal to text.size().
    std::ofstream(dir + "check-android.txt", std::ios::binary) << GlobalSetting::checkDigest(text.size());
}

// The fuzzer calls the entry point many times in one process, so the bundle and frames are made on
// the first call and shared by later ones. It has to run before the bundle is first asked for,
// because it sets the search path where the bundle lies.
void setUpOnce()
{
    static bool done = false;
    if (done) return;
    done = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "dwell-fuzz-XXXXXX").string();
    const std::string dir = std::string(mkdtemp(pattern.data())) + "/";
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::FileUtils::getInstance()->setSearchPaths({dir});
    engine::AutoreleasePool pool;
    writeBundle(dir);
    addFrames();
}

}  // namespace

// Each input goes through the same path: its lines edit the shared bundle, a new director, scene,
// screen and game play the stage, and everything is then taken down and the passenger types put
// back. State left behind would make a result depend on earlier inputs and keep a failing input
// from replaying alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet;
    setUpOnce();
    engine::AutoreleasePool pool;
    engine::Dictionary* bundle = GlobalSetting::globalSetting();
    engine::Dictionary* stage = engine::Dictionary::create();
    engine::Dictionary* types = bundle->objectForKey<engine::Dictionary>("passenger");
    bool hasPlayer = false;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    // Type changes last for this input only.
    engine::Dictionary* savedTypes = types->deepCopy();
    savedTypes->retain();
    while (std::getline(lines, line)) {
        // Without '=' the whole line becomes the key and the value is empty. Such a line still
        // empties a passenger key, but is ignored as a stage key.
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "play") {
            hasPlayer = value == "1";
        } else if (key.size() > 1 && key[0] == 'p' && key.find('.') != std::string::npos) {
            // For "p2.rush=1" the dot is at index 2, so the type is "2" and the key "rush". A type
            // the bundle lacks, as in "p9.rush=1", is skipped.
            const std::string typeName = key.substr(1, key.find('.') - 1);
            if (auto* type = types->objectForKey<engine::Dictionary>(typeName))
                type->setObject(engine::String::create(value), key.substr(key.find('.') + 1));
        } else if (equals != std::string::npos) {
            stage->setObject(engine::String::create(value), key);
        }
    }
    bundle->objectForKey<engine::Dictionary>("station")->setObject(stage, "1");
    // Seeding from the size makes an input draw the same random numbers on every replay.
    engine::RandomSource::getInstance()->seed(static_cast<std::uint32_t>(size));
    std::srand(static_cast<unsigned>(size));

    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setWindowSize({1280, 720});
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    // The catalogue would own it; here the input does.
    LineData* stageRecord = engine::retained(LineData::create());
    stageRecord->stationId = 1;
    stageRecord->lineId = 1;
    // The length also picks the upgrades: 1 byte turns on both, 3 only capacity, 4 only
    // satisfaction and 6 neither.
    stageRecord->capacityUpgraded = size % 2 == 1;
    stageRecord->satisfactionUpgraded = size % 3 == 1;
    RecordingScreen* screen = RecordingScreen::create({1280, 720});
    scene->addChild(screen);
    Game* game = Game::create();
    game->retain();
    screen->game = game;
    game->init(screen, stageRecord);
    game->initPassenger();
    screen->closeAfter = hasPlayer ? 1 : -1;
    screen->sendsStaff = hasPlayer;
    // At most 3000 steps of 0.1 s, or 300 simulated seconds, so a stage that never reaches game
    // over still ends.
    for (int frame = 0; frame < 3000 && game->trainState != Game::trainGameOver; ++frame) {
        screen->play(0.1f);
        director->mainLoop(0.1f);
    }
    // Actions stop and the nodes go while the game still exists, so none of them can run against a
    // released model. The stage record was handed to the game and is released after it.
    screen->stopAllActions();
    scene->removeAllChildren();
    game->release();
    stageRecord->release();
    engine::Director::destroyInstance();
    // This cache is shared by the whole process, so animations built for one input would otherwise
    // be found by the next.
    engine::AnimationCache::getInstance()->removeAllAnimations();
    // The untouched copy replaces the edited types. The stage needs no such step, as the next
    // input overwrites it.
    bundle->setObject(savedTypes, "passenger");
    savedTypes->release();
    return 0;
}
