#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "base/AutoreleasePool.h"
#include "render/OffscreenRenderDevice.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"
#include "text/Label.h"

using namespace engine;

namespace {

// A soft disc with transparent corners, like most of the game's pictures.
Texture* makeDiscTexture(int size)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - size / 2.0f, y - size / 2.0f) / (size / 2.0f);
            Uint8* p = pixels + y * surface->pitch + x * 4;
            p[0] = Uint8(80 + x * 2);
            p[1] = Uint8(120 + y);
            p[2] = 200;
            p[3] = d >= 1 ? 0 : Uint8(255 * (1 - d * d));
        }
    return Texture::create(surface);
}

}  // namespace

// One frame of a busy screen: 300 sprites (some additive, some faded; every
// Nth one turning, none for N = 0) and 20 labels, updated and rendered in
// software at 1280x720. Sizes: 48 to 112 pixels (varied), or every sprite at
// the game's own scale on a 720-pixel-high window (64 pixels shown at 720/768).
// Timed on the wall clock: the compositor's bands run on threads of its own.
static void BM_RenderFrame300Sprites20Labels(benchmark::State& state)
{
    AutoreleasePool pool;
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->setWindowSize({1280, 720});
    auto device = OffscreenRenderDevice::create(1280, 720);
    director->setRenderDevice(device.get());

    Scene* scene = Scene::create();
    Texture* texture = makeDiscTexture(64);
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(float((i * 97) % 1280), float((i * 53) % 720));
        sprite->setScale(state.range(1) ? 0.75f + (i % 5) * 0.25f : 720.0f / 768.0f);
        const int turningEvery = int(state.range(0));
        if (turningEvery > 0 && i % turningEvery == 0)
            sprite->runAction(RepeatForever::create(RotateBy::create(2, 360)));
        if (i % 10 == 0) sprite->setBlendAdditive(true);
        if (i % 7 == 0) sprite->setOpacity(160);
        scene->addChild(sprite);
    }
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::create("Platform " + std::to_string(i + 1) + ": 128 passengers", "Arial", 24);
        label->setPosition(float(200 + (i % 4) * 300), float(40 + (i / 4) * 140));
        scene->addChild(label);
    }
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);

    for (auto _ : state) director->mainLoop(1.0f / 60);

    Director::destroyInstance();
    pool.drain();
}
BENCHMARK(BM_RenderFrame300Sprites20Labels)
    ->ArgNames({"turningEvery", "varied"})
    ->Args({0, 1})
    ->Args({3, 1})
    ->Args({0, 0})
    ->Args({3, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
