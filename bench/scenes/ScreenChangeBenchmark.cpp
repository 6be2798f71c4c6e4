#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "GameBench.h"
#include "audio/AudioEngine.h"
#include "base/AssertReporter.h"
#include "base/AutoreleasePool.h"
#include "data/DataManager.h"
#include "game/GameLayer.h"
#include "render/OffscreenRenderDevice.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/QuizScene.h"
#include "scenes/TotalResultScene.h"
#include "shell/SceneRegistry.h"
#include "ui/SpriteButton.h"

using namespace engine;

namespace {

// One screen change as a player makes it: the screen they come from, running,
// and what its button does. The slide between the two is left out: the
// button's work is timed with the new screen's first frame, entered straight.
struct ScreenChange {
    const char* name;
    const char* from;  // as --scene names it
    std::function<bool(Scene* from)> press;
};

bool replaceWith(const char* scene, const char* argument = nullptr)
{
    Scene* next = SceneRegistry::getInstance()->create(scene, argument ? argument : "", argument != nullptr);
    if (!next) return false;
    Director::getInstance()->replaceScene(next);
    return true;
}

MainMenuScene* menuOf(Scene* scene)
{
    return dynamic_cast<MainMenuScene*>(scene);
}

const ScreenChange kChanges[] = {
    {"menu", "title", [](Scene*) { return replaceWith("menu"); }},
    {"map", "menu",
     [](Scene*) {
         SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui2.plist");
         return replaceWith("map");
     }},
    {"line", "map", [](Scene*) { return replaceWith("line", "1"); }},
    {"upgrade", "line:1", [](Scene*) { return replaceWith("upgrade"); }},
    {"settings", "menu",
     [](Scene* from) {
         if (!menuOf(from)) return false;
         menuOf(from)->onBtnClick(menuOf(from)->getSettingButton());
         return true;
     }},
    {"tutorial", "menu",
     [](Scene* from) {
         if (!menuOf(from)) return false;
         menuOf(from)->onBtnClick(menuOf(from)->getTutorialButton());
         return true;
     }},
    {"centre", "menu",
     [](Scene*) {
         AudioEngine::getInstance()->playMusic("customer_bgm.mp3", true);
         SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui2.plist");
         return replaceWith("centre");
     }},
    {"collection", "centre", [](Scene*) { return replaceWith("collection"); }},
    {"notices", "centre",
     [](Scene* from) {
         auto* centre = dynamic_cast<CustomerCenterScene*>(from);
         if (!centre) return false;
         centre->onBtnClick(centre->getNoticeButton());
         return true;
     }},
    {"souvenirs", "centre", [](Scene*) { return replaceWith("souvenirs"); }},
    {"ranking", "centre", [](Scene*) { return replaceWith("ranking"); }},
    {"result", "game:5",
     [](Scene*) {
         GameLayer* game = GameLayer::sharedGame();
         if (!game) return false;
         game->showResult();
         return true;
     }},
    {"total", "result:5:2:12:86:75:150",
     [](Scene*) {
         TotalResultScene* total = TotalResultScene::create();
         if (!total || !total->initWithStation(DataManager::getInstance()->getStationById(1))) return false;
         Director::getInstance()->replaceScene(total);
         return true;
     }},
    {"quiz", "result:5:2:12:86:75:150",
     [](Scene*) {
         QuizScene* quiz = QuizScene::create();
         if (!quiz) return false;
         Director::getInstance()->pushScene(quiz);
         return true;
     }},
};

// The screen a player comes from, as they meet it, run and drawn for 40 frames. On
// a first visit it is built after every cached picture and atlas was dropped,
// so the new screen loads what it needs; on a later one the caches hold what
// the last visit left. Adds to `preloadSeconds` how long the player had to
// stay on it for its onward pictures to be decoded.
Scene* runSource(const char* from, bool isFirstVisit, RenderDevice* device, double& preloadSeconds)
{
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->setWindowSize({1280, 720});
    director->setContentScaleFactor(768.0f / 720);
    director->setRenderDevice(device);
    if (isFirstVisit) {
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    std::string name = from;
    std::string argument;
    const auto colon = name.find(':');
    if (colon != std::string::npos) {
        argument = name.substr(colon + 1);
        name.erase(colon);
    }
    Scene* scene = SceneRegistry::getInstance()->create(name, argument, colon != std::string::npos);
    if (!scene) return nullptr;
    director->runWithScene(scene);
    // Two thirds of a second of its own clock: the title waits half a second before decoding ahead.
    for (int i = 0; i < 40; ++i) director->mainLoop(1.0f / 60);
    // The player looks at it while what it leads to is decoded ahead, frame
    // by frame at 60 a second; the time this takes is reported.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 180 && TextureCache::getInstance()->isPreloading(); ++i) {
        director->mainLoop(1.0f / 60);
        std::this_thread::sleep_until(started + (i + 1) * std::chrono::microseconds(16667));
    }
    preloadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return director->getRunningScene();
}

// From the press to the new screen's first frame: the button's work (making
// the screen, loading its atlases and pictures, laying it out) and the frame
// that enters, visits and draws it at 1280 x 720 in software. Argument 1: a
// first visit; 0: a later one.
void BM_ScreenChange(benchmark::State& state, const ScreenChange& change)
{
    AutoreleasePool pool;
    const std::string dataDir = GameBench::makeDataDir("screens");
    GameBench::install(dataDir, 1280, 720);
    auto device = OffscreenRenderDevice::create(1280, 720);
    AssertReporter::destroyInstance();
    double preloadSeconds = 0;
    for (auto _ : state) {
        Scene* from = runSource(change.from, state.range(0) != 0, device.get(), preloadSeconds);
        if (!from) {
            state.SkipWithError("the screen to start from could not be made");
            break;
        }
        Director* director = Director::getInstance();
        const auto started = std::chrono::steady_clock::now();
        const bool isPressed = change.press(from);
        director->mainLoop(1.0f / 60);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (!isPressed) {
            state.SkipWithError("the new screen could not be made");
            break;
        }
    }
    // A screen that misses a picture does less than it should: the figure would flatter it.
    state.counters["assertions"] = double(AssertReporter::getInstance()->getCount());
    state.counters["preload_ms"] =
        1000 * preloadSeconds / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    Director::destroyInstance();
    pool.drain();
    GameBench::removeDataDir(dataDir);
}

const bool isRegistered = [] {
    for (const ScreenChange& change : kChanges) {
        benchmark::RegisterBenchmark((std::string("BM_ScreenChange/") + change.name).c_str(), BM_ScreenChange,
                                     change)
            ->Arg(1)
            ->Arg(0)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    return true;
}();

}  // namespace
