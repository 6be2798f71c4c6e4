#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameAppEntry.h"
#include "ScreenCatalog.h"
#include "base/FileUtils.h"
#include "data/DataManager.h"
#include "data/GameSettings.h"
#include "data/GlobalSetting.h"
#include "scene/Director.h"
#include "shell/EmptyApplication.h"
#include "shell/Shell.h"

namespace {

std::vector<char*> argumentPointers(std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    return argv;
}

}  // namespace

// A whole headless run of one frame of an empty scene: command line, data
// directory, settings, devices, launch, the first presented frame, and the
// way out through the background path.
static void BM_ShellStartToFirstFrame(benchmark::State& state)
{
    const std::string dataDir = (std::filesystem::temp_directory_path() / "dwell_bench_startup").string();
    std::vector<std::string> arguments{"dwell", "--headless", "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv = argumentPointers(arguments);
    for (auto _ : state) {
        const int code = engine::Shell::run(int(argv.size()), argv.data(),
                                            [] { return std::make_unique<engine::EmptyApplication>(); });
        if (code != 0) state.SkipWithError("the run failed");
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ShellStartToFirstFrame)->Unit(benchmark::kMillisecond);

// The game's own start, in process, as `dwell --headless` makes it on a fresh
// data directory (a first run): the screens registered, the built-in
// settings, the shell's start, the application's launch with its bundle check
// and the title screen (its atlases, pictures and sounds loaded as the game
// loads them), the first frame drawn at 1280 x 720, then the background path
// and the teardown. Argument 1 names the title with --scene, as the tests
// and the gallery start it (the application's own title is replaced by a new
// one). The bundle and the catalogue are unloaded before each run, as a new
// process has neither.
static void BM_ShellStartGameToTitleFrame(benchmark::State& state)
{
    const std::string dataDir = (std::filesystem::temp_directory_path() / "dwell_bench_title").string();
    std::vector<std::string> arguments{"dwell",      "--headless", "--draw-every-frame", "--frames", "1",
                                       "--data-dir", dataDir};
    if (state.range(0)) {
        arguments.push_back("--scene");
        arguments.push_back("title");
    }
    std::vector<char*> argv = argumentPointers(arguments);
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        GlobalSetting::unload();
        DataManager::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({DWELL_ASSET_DIR});
        const auto started = std::chrono::steady_clock::now();
        registerScreens();
        GameSettings::addDefaults();
        const int code = engine::Shell::run(int(argv.size()), argv.data(), [] {
            const engine::Size size = engine::Director::getInstance()->getWindowSize();
            return nativeInit(static_cast<int>(size.width), static_cast<int>(size.height));
        });
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (code != 0) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ShellStartGameToTitleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
