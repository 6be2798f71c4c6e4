// The game screen's frame in the browser: the full platform of the desktop's
// GameScreenBenchmark (stage 16, sixteen passengers on each car, the train in
// with its doors open), updated and drawn into the page's canvas at 1280x720
// on the browser's animation frames, by the renderer the page chose (SDL's on
// WebGL, or the software compositor when the page sets SDL_RENDER_DRIVER to
// "software"). After a warm-up it times each frame's update and draw on the
// main thread, and the time from one animation frame to the next (which also
// holds what the browser does to show the frame), and hands the figures to the
// page as JSON (Module.onBenchDone), in milliseconds.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FullPlatform.h"
#include "GameBench.h"
#include "base/AutoreleasePool.h"
#include "base/OrderedSet.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "render/WindowRenderDevice.h"
#include "scene/Director.h"
#include "shell/SceneRegistry.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmUpFrames = 60;
constexpr int kTimedFrames = 600;

struct FrameRun {
    std::unique_ptr<WindowRenderDevice> device;
    std::vector<double> work;       // ms of update and draw, per frame
    std::vector<double> intervals;  // ms from one animation frame to the next
    double lastStart = 0;
    int frame = 0;
    std::string renderer;
    int passengers = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values) sum += value;
    return sum / double(values.size());
}

void finish(FrameRun& run)
{
    emscripten_cancel_main_loop();
    char json[512];
    std::snprintf(json, sizeof json,
                  "{\"renderer\": \"%s\", \"width\": %d, \"height\": %d, \"passengers\": %d, \"frames\": %d, "
                  "\"work_median_ms\": %.3f, \"work_mean_ms\": %.3f, \"interval_median_ms\": %.3f, "
                  "\"interval_mean_ms\": %.3f}",
                  run.renderer.c_str(), kWidth, kHeight, run.passengers, kTimedFrames, median(run.work),
                  mean(run.work), median(run.intervals), mean(run.intervals));
    EM_ASM({ Module.onBenchDone(UTF8ToString($0)); }, json);
}

void tick(void* data)
{
    auto& run = *static_cast<FrameRun*>(data);
    const double start = emscripten_get_now();
    Director::getInstance()->mainLoop(1.0f / 60);
    const double end = emscripten_get_now();
    if (run.frame >= kWarmUpFrames) {
        run.work.push_back(end - start);
        if (run.frame > kWarmUpFrames) run.intervals.push_back(start - run.lastStart);
    }
    run.lastStart = start;
    if (++run.frame == kWarmUpFrames + kTimedFrames + 1) finish(run);
}

// The platform full and the train in, as the desktop benchmark sets it.
void fillPlatform(FrameRun& run)
{
    Director* director = Director::getInstance();
    director->runWithScene(SceneRegistry::getInstance()->create("game", "16", true));
    director->mainLoop(0);
    GameLayer* layer = GameLayer::sharedGame();
    fillPlatform(layer);
    run.passengers = int(layer->getGame()->getPassengers()->count());
}

}  // namespace

int main()
{
    static AutoreleasePool pool;
    static FrameRun run;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "frame bench: no SDL video: %s\n", SDL_GetError());
        return 1;
    }
    GameBench::install(GameBench::makeDataDir("frame"), kWidth, kHeight);
    fillPlatform(run);
    run.device = WindowRenderDevice::create("Dwell", kWidth, kHeight);
    if (!run.device) return 1;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(SDL_GetRenderer(run.device->getWindow()), &info);
    run.renderer = info.name;
    Director::getInstance()->setRenderDevice(run.device.get());
    emscripten_set_main_loop_arg(tick, &run, 0, 0);
    return 0;
}
