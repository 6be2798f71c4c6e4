#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/FileUtils.h"
#include "base/UserDefaults.h"

namespace {

// A flush of a store the size of a long-played save: 2,000 keys, written to a
// real file with the temporary-file, fsync and rename of every flush.
void UserDefaultsFlush2000Keys(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dwell-bench-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    auto* files = engine::FileUtils::getInstance();
    const std::string previous = files->getWritablePath();
    files->setWritablePath(dir);
    engine::UserDefaults::destroyInstance();
    auto* store = engine::UserDefaults::getInstance();
    for (int i = 0; i < 2000; ++i) store->setIntegerForKey("staffLevel_" + std::to_string(i) + "_1", i);
    for (auto _ : state) benchmark::DoNotOptimize(store->flush());
    engine::UserDefaults::destroyInstance();
    files->setWritablePath(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(UserDefaultsFlush2000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
