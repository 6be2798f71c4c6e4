#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "FullPlatform.h"
#include "GameBench.h"
#include "base/AutoreleasePool.h"
#include "base/OrderedSet.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "render/OffscreenRenderDevice.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scenes/MainMenuScene.h"
#include "shell/SceneRegistry.h"

using namespace engine;

namespace {

// The game of `stage` running in a window of the given size.
GameLayer* startGame(const char* stage, const std::string& dataDir, int width = 1280, int height = 720)
{
    GameBench::install(dataDir, width, height);
    Director* director = Director::getInstance();
    director->runWithScene(SceneRegistry::getInstance()->create("game", stage, true));
    director->mainLoop(0);
    return GameLayer::sharedGame();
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
// the software render at the window size given (width, height). Wall time: the
// compositor runs bands on threads of its own.
static void BM_GameScreenFrameFullPlatform(benchmark::State& state)
{
    AutoreleasePool pool;
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const std::string dataDir = GameBench::makeDataDir("game");
    GameLayer* layer = startGame("16", dataDir, width, height);
    fillPlatform(layer);
    auto device = OffscreenRenderDevice::create(width, height);
    Director::getInstance()->setRenderDevice(device.get());
    Director::getInstance()->mainLoop(1.0f / 60);
    state.counters["passengers"] = static_cast<double>(layer->getGame()->getPassengers()->count());

    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);

    Director::destroyInstance();
    Director::getInstance()->setRenderDevice(nullptr);
    pool.drain();
    GameBench::removeDataDir(dataDir);
}
BENCHMARK(BM_GameScreenFrameFullPlatform)
    ->Args({1280, 720})
    ->Args({2560, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame of the main menu once its crowd is out (eight walkers on the
// concourse, the ticker scrolling): update and software render at the window
// size given (width, height), wall time.
static void BM_MainMenuFrame(benchmark::State& state)
{
    AutoreleasePool pool;
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const std::string dataDir = GameBench::makeDataDir("menu");
    GameBench::install(dataDir, width, height);
    Director* director = Director::getInstance();
    auto* menu = static_cast<MainMenuScene*>(SceneRegistry::getInstance()->create("menu", "", false));
    director->runWithScene(menu);
    for (int i = 0; i < 120; ++i) director->mainLoop(1.0f / 60);
    auto device = OffscreenRenderDevice::create(width, height);
    director->setRenderDevice(device.get());
    director->mainLoop(1.0f / 60);
    state.counters["walkers"] = static_cast<double>(menu->getCrowd()->getPassengers()->count());

    for (auto _ : state) director->mainLoop(1.0f / 60);

    Director::destroyInstance();
    pool.drain();
    GameBench::removeDataDir(dataDir);
}
BENCHMARK(BM_MainMenuFrame)
    ->Args({1280, 720})
    ->Args({2560, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole game of stage 1 headless at 0.05 s a frame, from the first train
// to the result hand-off, nothing drawn: every five seconds the player taps
// the doorways of each car and the close-door button. Reports how many
// seconds of game pass per second of wall time.
static void BM_WholeStageHeadless(benchmark::State& state)
{
    AutoreleasePool pool;
    const std::string dataDir = GameBench::makeDataDir("stage");
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        GameLayer* layer = startGame("1", dataDir);
        const auto started = std::chrono::steady_clock::now();
        long frame = 0;
        while (!layer->hasEnded() && frame < 20000) {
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
    GameBench::removeDataDir(dataDir);
}
BENCHMARK(BM_WholeStageHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
