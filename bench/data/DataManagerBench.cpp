#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/SaveStore.h"

namespace {

// A fresh data directory for one benchmark, with the shipped assets first in the search paths.
class BenchData {
public:
    BenchData()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dwell-bench-XXXXXX").string();
        _dir = mkdtemp(pattern.data());
        auto* files = engine::FileUtils::getInstance();
        _previous = files->getWritablePath();
        files->setWritablePath(_dir);
        files->setSearchPaths({DWELL_ASSET_DIR});
        engine::UserDefaults::destroyInstance();
    }
    ~BenchData()
    {
        DataManager::destroyInstance();
        GlobalSetting::unload();
        engine::UserDefaults::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(_previous);
        std::filesystem::remove_all(_dir);
    }

private:
    std::string _dir;
    std::string _previous;
};

// From nothing to the route list: read, parse and check the shipped bundle,
// then build every route and stage.
void DataManagerBuildCatalogueFromAuthoredBundle(benchmark::State& state)
{
    BenchData data;
    engine::LogCapture quiet;
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        DataManager::destroyInstance();
        GlobalSetting::unload();
        benchmark::DoNotOptimize(DataManager::getInstance()->getStationList());
    }
}
BENCHMARK(DataManagerBuildCatalogueFromAuthoredBundle)->Unit(benchmark::kMillisecond);

// One save as every screen does it: digest check of the files on disk, the
// snapshot of the pending digest, the store and the digest handed to the
// store's writer. /0: what the frame pays, saves one after the other while the
// writer keeps up as it can; /1: each save waited for until it is on disk.
void DataManagerFlushSaveData500Keys(benchmark::State& state)
{
    BenchData data;
    engine::LogCapture quiet;
    engine::AutoreleasePool pool;
    auto* store = engine::UserDefaults::getInstance();
    for (int i = 0; i < 500; ++i) store->setIntegerForKey("passengerTakeTime_" + std::to_string(i), i);
    SaveStore::flushSaveData();
    const bool isWaiting = state.range(0) != 0;
    for (auto _ : state) {
        SaveStore::flushSaveData();
        if (isWaiting) engine::UserDefaults::waitForWrites();
    }
}
BENCHMARK(DataManagerFlushSaveData500Keys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
