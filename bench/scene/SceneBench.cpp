/*
 * Times the scene graph on a crowd of 2000 sprites: a whole director step with endless actions,
 * steps in which the actions keep ending, and a bare visit that fills a render queue. Each
 * benchmark builds the crowd anew, which also replaces the shared Director, and finishes by
 * destroying the Director before draining the current autorelease pool. No render device is set
 * here.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/AutoreleasePool.h"
#include "scene/Director.h"
#include "scene/RenderQueue.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"

using namespace engine;

namespace {

// 20 layers of 100 sprites, each sprite walking back and forth forever.
Scene* buildCrowd()
{
    Director::destroyInstance();
    Director* director = Director::getInstance();
    Texture* texture = Texture::create(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
    Scene* scene = Scene::create();
    for (int layer = 0; layer < 20; ++layer) {
        Node* group = Node::create();
        scene->addChild(group, layer);
        for (int i = 0; i < 100; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(float(i * 10), float(layer * 30));
            group->addChild(sprite, i % 7);
            // The two moves cancel out and the scale ends at 1.0, so repeating adds no drift. A
            // round lasts 1.4 s plus 0.01 s times i, from 1.4 s for the first sprite to 2.39 s for
            // the last, so the group falls out of step.
            auto* walk = Sequence::create({MoveBy::create(0.5f + 0.01f * float(i), {40, 0}),
                                           ScaleTo::create(0.2f, 1.2f), MoveBy::create(0.5f, {-40, 0}),
                                           ScaleTo::create(0.2f, 1.0f)});
            sprite->runAction(RepeatForever::create(walk));
        }
    }
    director->runWithScene(scene);
    director->mainLoop(0);
    return scene;
}

void BM_UpdateTwoThousandSpritesWithActions(benchmark::State& state)
{
    buildCrowd();
    Director* director = Director::getInstance();
    for (auto _ : state) director->mainLoop(1.0f / 60);
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_UpdateTwoThousandSpritesWithActions)->Unit(benchmark::kMicrosecond);

// Every sprite's action ends each frame and a new one starts, as the
// walkers' short moves do: the manager drops and takes each target anew.
void BM_ActionsEndingEveryFrame(benchmark::State& state)
{
    Scene* scene = buildCrowd();
    Director* director = Director::getInstance();
    std::vector<Node*> sprites;
    for (Node* group : scene->getChildren())
        for (Node* sprite : group->getChildren()) {
            sprite->stopAllActions();
            sprites.push_back(sprite);
        }
    for (auto _ : state) {
        // At 0.01 s a move is shorter than one step of 1/60 s (about 0.0167 s), so none outlasts
        // the two steps below. The time reported covers both steps and 2000 new actions.
        for (Node* sprite : sprites) sprite->runAction(MoveBy::create(0.01f, {1, 0}));
        director->mainLoop(1.0f / 60);
        director->mainLoop(1.0f / 60);
        AutoreleasePool::current().drain();
    }
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_ActionsEndingEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_VisitTwoThousandSprites(benchmark::State& state)
{
    buildCrowd();
    Director* director = Director::getInstance();
    RenderQueue queue;
    for (auto _ : state) {
        // Without this the queue would grow with each visit. No step runs in between, so the scene
        // stands still.
        queue.clear();
        director->visit(queue);
        benchmark::DoNotOptimize(queue.size());
    }
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_VisitTwoThousandSprites)->Unit(benchmark::kMicrosecond);

}  // namespace
