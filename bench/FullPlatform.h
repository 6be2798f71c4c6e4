// The game screen's heaviest picture, as the frame benchmarks measure it on the
// desktop and in the page: sixteen passengers a car spread over the platform,
// the train in and its doors open. The passengers belong to the game screen.
#pragma once

#include "base/OrderedSet.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "game/Passenger.h"
#include "scene/Director.h"

inline void fillPlatform(GameLayer* layer)
{
    Game* game = layer->getGame();
    const float W = layer->getLayoutSize().width;
    const float H = layer->getLayoutSize().height;
    for (int car = 0; car < game->getCarCount(); ++car) {
        for (int i = 0; i < 16; ++i) {
            Passenger* passenger = Passenger::spriteWithPosition(
                {car * W + W * (0.15f + 0.05f * float(i)), H * (0.1f + 0.025f * float(i % 8))}, "1", game,
                false);
            if (!passenger) continue;
            layer->getPlatformLayer()->addChild(passenger);
            passenger->setup();
            game->getPassengers()->addObject(passenger);
        }
    }
    game->runningTime = static_cast<float>(game->getTrainComing()) + 20;
    for (int i = 0; i < 60; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
}
