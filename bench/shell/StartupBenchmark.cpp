#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/EmptyApplication.h"
#include "shell/Shell.h"

// A whole headless run of one frame of an empty scene: command line, data
// directory, settings, devices, launch, the first presented frame, and the
// way out through the background path.
static void BM_ShellStartToFirstFrame(benchmark::State& state)
{
    const std::string dataDir = (std::filesystem::temp_directory_path() / "dwell_bench_startup").string();
    std::vector<std::string> arguments{"dwell", "--headless", "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    for (auto _ : state) {
        const int code = engine::Shell::run(int(argv.size()), argv.data(),
                                            [] { return std::make_unique<engine::EmptyApplication>(); });
        if (code != 0) state.SkipWithError("the run failed");
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ShellStartToFirstFrame)->Unit(benchmark::kMillisecond);
