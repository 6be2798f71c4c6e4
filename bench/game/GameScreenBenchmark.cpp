#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "ScreenCatalog.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/OrderedSet.h"
#include "base/RandomSource.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LanguageFrameName.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "game/Passenger.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "render/OffscreenRenderDevice.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "shell/SceneRegistry.h"

using namespace engine;

namespace {

// The shipped bundle and art, a data directory of its own, silence, and a
// seeded run; the game of `stage` running in a 1280 x 720 window.
GameLayer* startGame(const char* stage, const std::string& dataDir)
{
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->setWindowSize({1280, 720});
    director->setContentScaleFactor(768.0f / 720);
    AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({DWELL_ASSET_DIR});
    files->setWritablePath(dataDir);
    GlobalSetting::unload();
    DataManager::destroyInstance();
    LanguageFrameName::install();
    RandomSource::getInstance()->seed(3);
    std::srand(3);
    srand48(3);
    registerScreens();
    director->runWithScene(SceneRegistry::getInstance()->create("game", stage, true));
    director->mainLoop(0);
    return GameLayer::sharedGame();
}

std::string benchDataDir()
{
    const std::string dir = "/tmp/dwell-bench-game-" + std::to_string(getpid()) + "/";
    std::system(("mkdir -p " + dir).c_str());
    return dir;
}

void tap(Vec2 point)
{
    Touch* touch = Touch::create(point);
    TouchDispatcher::getInstance()->touchesBegan({touch});
    TouchDispatcher::getInstance()->touchesEnded({touch});
}

}  // namespace

// One frame of the game screen with the platform full (16 passengers on each
// of four cars, the train at the platform with its doors open): the update and
// the software render at 1280 x 720. Wall time: the compositor runs bands on
// threads of its own.
static void BM_GameScreenFrameFullPlatform(benchmark::State& state)
{
    AutoreleasePool pool;
    const std::string dataDir = benchDataDir();
    GameLayer* layer = startGame("16", dataDir);
    Game* game = layer->game;
    const float W = layer->layoutSize.width;
    const float H = layer->layoutSize.height;
    for (int car = 0; car < game->carCount; ++car) {
        for (int i = 0; i < 16; ++i) {
            Passenger* passenger = Passenger::spriteWithPosition(
                {car * W + W * (0.15f + 0.05f * float(i)), H * (0.1f + 0.025f * float(i % 8))}, "1", game,
                false);
            if (!passenger) continue;
            layer->platformLayer->addChild(passenger);
            passenger->setup();
            game->passengers->addObject(passenger);
        }
    }
    // The train in and its doors open.
    game->runningTime = static_cast<float>(game->trainComing) + 20;
    for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    auto device = OffscreenRenderDevice::create(1280, 720);
    Director::getInstance()->setRenderDevice(device.get());
    Director::getInstance()->mainLoop(1.0f / 60);
    state.counters["passengers"] = static_cast<double>(game->passengers->count());

    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);

    Director::destroyInstance();
    Director::getInstance()->setRenderDevice(nullptr);
    pool.drain();
    std::system(("rm -rf " + dataDir).c_str());
}
BENCHMARK(BM_GameScreenFrameFullPlatform)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole game of stage 1 headless at 0.05 s a frame, from the first train
// to the result hand-off, nothing drawn: every five seconds the player taps
// the doorways of each car and the close-door button. Reports how many
// seconds of game pass per second of wall time.
static void BM_WholeStageHeadless(benchmark::State& state)
{
    AutoreleasePool pool;
    const std::string dataDir = benchDataDir();
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        GameLayer* layer = startGame("1", dataDir);
        const auto started = std::chrono::steady_clock::now();
        long frame = 0;
        while (!layer->hasEnded && frame < 20000) {
            const long phase = frame % 100;
            if (phase == 0) tap({242, 40});
            if (phase == 20 || phase == 70) tap({333, 460});
            if (phase == 30 || phase == 80) tap({747, 460});
            if (phase == 40 || phase == 90) tap({80, 220});
            if (phase == 50) tap({420, 40});
            Director::getInstance()->mainLoop(0.05f);
            ++frame;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        simulated += 0.05 * static_cast<double>(frame);
        state.counters["game_seconds"] = 0.05 * static_cast<double>(frame);
    }
    state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0;
    Director::destroyInstance();
    pool.drain();
    std::system(("rm -rf " + dataDir).c_str());
}
BENCHMARK(BM_WholeStageHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
