// A fresh director with one running scene; each test adds nodes to it and
// steps frames at 60 per second.
#pragma once

#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace scenetest {

class SceneTestFixture : public testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::destroyInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame(0);
    }

    void TearDown() override
    {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }

    static void frame(float dt = 1.0f / 60) { engine::Director::getInstance()->mainLoop(dt); }
    static void frames(int count, float dt = 1.0f / 60)
    {
        for (int i = 0; i < count; ++i) frame(dt);
    }

    engine::Scene* scene = nullptr;  // held by the director
};

}  // namespace scenetest
