// One step of the game model on the fullest platform a stage allows: four cars
// of 16 passengers each, the eight gate keepers and every called staff member
// out, on the shipped stage with four cars.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../tests/game/RecordingScreen.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/RandomSource.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "data/SaveKey.h"
#include "game/Staff.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

// With `everyTick` each step also runs the spawn, misbehaviour and
// satisfaction ticks (their worst case); without, they come at their own pace.
void runFullPlatform(benchmark::State& state, bool everyTick)
{
    engine::LogCapture quiet;
    engine::AutoreleasePool pool;
    std::string pattern = (std::filesystem::temp_directory_path() / "dwell-bench-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(dir + "/");
    files->setSearchPaths({DWELL_ASSET_DIR});
    engine::UserDefaults::destroyInstance();
    constexpr int stage = 26;
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    for (int slot = 2; slot <= 8; slot += 2) store->setIntegerForKey(SaveKey::format(SaveKey::gateKeeperUnlock, stage, slot), 1);
    for (const char* atlas : {"passenger0.plist", "passenger1.plist", "staff0.plist", "ui.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    engine::RandomSource::getInstance()->seed(3);
    std::srand(3);

    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setWindowSize({1280, 720});
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    LineData* line = LineData::create();
    line->stationId = stage;
    line->lineId = 6;
    RecordingScreen* screen = RecordingScreen::create({1280, 720});
    scene->addChild(screen);
    Game* game = Game::create();
    game->retain();
    screen->game = game;
    game->init(screen, line);
    game->initPassenger();

    // Fill every car to its ceiling of 16, spread over its four queues.
    const float W = 1280;
    auto inCar = [game](int car) {
        int count = 0;
        for (engine::Ref* member : *game->getPassengers())
            count += static_cast<Passenger*>(member)->car() == car;
        return count;
    };
    for (int car = 0; car < game->getCarCount(); ++car) {
        for (int i = 0; inCar(car) < 16; ++i) {
            const std::string& type =
                game->getNormalTypes()[static_cast<std::size_t>(i) % game->getNormalTypes().size()];
            Passenger* p = Passenger::spriteWithPosition({car * W + 60 + (i % 16) * 70.0f, -36}, type, game, false);
            if (!p) continue;
            screen->platform->addChild(p);
            game->getPassengers()->addObject(p);
            p->setup();
        }
    }
    for (int i = 0; i < 300; ++i) director->mainLoop(1.0f / 30);
    // Every staff slot bought, and every one of them out at once with the assistance staff.
    game->activeStaffCount = 5;
    std::vector<Passenger*> crowd;
    for (engine::Ref* member : *game->getPassengers()) crowd.push_back(static_cast<Passenger*>(member));
    for (int slot = 0; slot <= game->activeStaffCount && slot < static_cast<int>(crowd.size()); ++slot) {
        crowd[static_cast<std::size_t>(slot)]->setBad(true);
        crowd[static_cast<std::size_t>(slot)]->callStaff(slot);
    }
    const std::size_t actors = game->getPassengers()->count() + game->getStaffMembers()->count();

    for (auto _ : state) {
        game->cycleTime += 1.0f / 60;
        // Stay before the train so the step does its full waiting-time work.
        if (game->cycleTime > 20) game->cycleTime = 0.5f;
        if (everyTick || game->cycleTime == 0.5f) game->nextSpawnTime = game->nextSatisfactionTime = 0;
        game->updateGame(1.0f / 60);
    }
    state.counters["passengers"] = static_cast<double>(game->getPassengers()->count());
    state.counters["actors"] = static_cast<double>(actors);
    int keepers = 0;
    for (engine::Ref* member : *game->getStaffMembers()) keepers += static_cast<Staff*>(member)->handler == 0;
    state.counters["keepers"] = keepers;

    scene->removeAllChildren();
    game->release();
    engine::Director::destroyInstance();
    pool.drain();
    DataManager::destroyInstance();
    GlobalSetting::unload();
    engine::UserDefaults::destroyInstance();
    std::filesystem::remove_all(dir);
}
void BM_GameUpdateFullPlatform(benchmark::State& state) { runFullPlatform(state, false); }
void BM_GameUpdateFullPlatformEveryTick(benchmark::State& state) { runFullPlatform(state, true); }
BENCHMARK(BM_GameUpdateFullPlatform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameUpdateFullPlatformEveryTick)->Unit(benchmark::kMicrosecond);

}  // namespace
