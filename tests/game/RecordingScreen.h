// A screen for the game model without the game screen's pictures: it
// implements GameView over a platform layer and a train layer, writes down
// every request of the model, and, when asked to play(), runs the clock and
// the train the way the game screen does (the train called in, its arrival,
// the alighting waves, door lamps following the leaves, an optional press of
// the close-door button and the departure sequence, the time-out). Used by
// the model's tests, its fuzz target and its benchmark.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "Utils.h"
#include "base/OrderedSet.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "game/Passenger.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class RecordingScreen : public engine::Layer, public GameView {
public:
    static RecordingScreen* create(engine::Size layout)
    {
        auto* screen = new RecordingScreen();
        screen->init();
        screen->layout = layout;
        screen->platform = engine::Layer::create();
        screen->addChild(screen->platform);
        screen->train = engine::Layer::create();
        screen->platform->addChild(screen->train);
        for (int i = 0; i < 5; ++i) {
            engine::Sprite* icon = engine::Sprite::create();
            icon->setOpacity(0);
            engine::Sprite* caption = engine::Sprite::create();
            caption->setOpacity(0);
            icon->addChild(caption, 2, 2);
            screen->addChild(icon);
            screen->icons.push_back(icon);
        }
        screen->autorelease();
        return screen;
    }

    Game* getGame() const override { return game; }
    engine::Size getLayoutSize() const override { return layout; }
    float getScale() const override { return layout.height / 1536; }
    engine::Node* getPlatformLayer() const override { return platform; }
    engine::Node* getTrainLayer() const override { return train; }
    // Where the platform's lamps stand: 600 and 1480 design units into each car.
    float getDoorX(int doorIndex) const override
    {
        const int car = doorIndex / 2;
        return static_cast<float>(car) * layout.width + (doorIndex % 2 == 0 ? 600 : 1480) * getScale();
    }
    bool isDoorsShownOpen() const override { return doorsShownOpen; }
    engine::Sprite* getStaffIcon(int index) const override
    {
        return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(index)]
                                                                      : nullptr;
    }

    // The leaves take 5 s; the lamps follow them.
    void openDoors() override
    {
        ++openDoorsCalls;
        after(5, [this] { doorsShownOpen = true; });
    }
    void closeDoors() override
    {
        ++closeDoorsCalls;
        after(1, [this] { game->checkDoor(); });
        after(5, [this] {
            if (game->trainState == Game::trainDoorsClosing) doorsShownOpen = false;
        });
    }
    void trainLeaving() override { ++trainLeavingCalls; }
    void iconFlashOn(int car, int tag, const char*) override { iconFlashes.push_back({car, tag}); }
    void addLittering(Actor*) override { ++litterCalls; }
    void showResult() override { ++showResultCalls; }
    void gamePause() override { ++gamePauseCalls; }

    // One frame of the game clock, as the game screen runs it. With
    // `closeAfter` at or above 0 the close-door button is pressed that many
    // seconds after it starts to flash.
    void play(float dt)
    {
        now += dt;
        runDue();
        if (!game || game->trainState == Game::trainGameOver) return;
        game->runningTime += dt;
        game->cycleTime = game->runningTime - game->cycleStart;
        const float t = game->cycleTime;
        const float arrival = static_cast<float>(game->trainComing);
        const float departure = arrival + static_cast<float>(game->trainWaiting);
        if (t >= departure) {
            if (t > departure + static_cast<float>(game->gameTimeout)) {
                game->quitGame();
                showResult();
                return;
            }
        } else if (t >= arrival && game->trainState == Game::trainWaitingForTrain) {
            game->trainState = Game::trainComingIn;
            std::vector<engine::Ref*> gone;
            for (engine::Ref* member : *game->passengers) {
                if (static_cast<Passenger*>(member)->state == Passenger::stateGone) gone.push_back(member);
            }
            for (engine::Ref* member : gone) static_cast<Actor*>(member)->remove();
            after(static_cast<float>(game->trainSpeed), [this] { game->openDoors(); });
            makeAlightingWaves(t);
        }
        if (sendsStaff) sendStaffToMisbehavers();
        if (closeAfter >= 0 && game->trainState == Game::trainDoorsOpen && doorsShownOpen &&
            t > departure - static_cast<float>(game->doorClosingAlert) + closeAfter)
            pressCloseDoor();
        game->updateGame(dt);
    }

    Game* game = nullptr;  // borrowed
    engine::Size layout;
    engine::Layer* platform = nullptr;
    engine::Layer* train = nullptr;
    std::vector<engine::Sprite*> icons;
    bool doorsShownOpen = false;
    float closeAfter = -1;
    // Taps every misbehaving passenger as a player would, while staff are free.
    bool sendsStaff = false;
    int openDoorsCalls = 0, closeDoorsCalls = 0, trainLeavingCalls = 0, litterCalls = 0, showResultCalls = 0,
        gamePauseCalls = 0;
    std::vector<std::pair<int, int>> iconFlashes;

private:
    void after(float seconds, std::function<void()> work) { due.push_back({now + seconds, std::move(work)}); }
    void runDue()
    {
        for (std::size_t i = 0; i < due.size();) {
            if (due[i].first > now) {
                ++i;
                continue;
            }
            std::function<void()> work = std::move(due[i].second);
            due.erase(due.begin() + static_cast<std::ptrdiff_t>(i));
            if (game && game->trainState != Game::trainGameOver) work();
        }
    }
    void makeAlightingWaves(float t)
    {
        const float s = getScale();
        while (game->wavesMade < game->numberOfOut && t > static_cast<float>(game->trainComing + game->wavesMade) &&
               !game->alightTypes.empty()) {
            const int k = game->wavesMade;
            for (int door = 0; door < 2 * game->carCount; ++door) {
                const float x = getDoorX(door) + static_cast<float>(80 - Utils::getRandom(0, 160)) * s;
                const std::string& type = game->alightTypes[static_cast<std::size_t>(
                    Utils::getRandom(0, static_cast<int>(game->alightTypes.size()) - 1))];
                Passenger* p = Passenger::spriteWithPosition({x, (980 - 10 * static_cast<float>(k)) * s}, type, game,
                                                             false);
                if (!p) continue;
                train->addChild(p, 3);
                game->passengers->addObject(p);
                p->setup(Passenger::modeAlight);
                p->stop(static_cast<float>(k) / 2 + 1.5f);
            }
            game->wavesMade += 1;
        }
    }
    void sendStaffToMisbehavers()
    {
        for (engine::Ref* member : game->passengers->toVector()) {
            auto* p = static_cast<Passenger*>(member);
            if (!(p->bad || p->mode == Passenger::modeRush) || p->mode >= 99 || p->state == Passenger::stateWithStaff)
                continue;
            int slot = 0;
            if (p->mode != Passenger::modeAssist) {
                auto free = std::find_if(icons.begin(), icons.end(), [](engine::Sprite* i) { return i->getOpacity() == 0; });
                if (free == icons.end()) return;
                (*free)->setOpacity(255);
                slot = static_cast<int>(free - icons.begin()) + 1;
            }
            p->callStaff(slot);
        }
    }
    void pressCloseDoor()
    {
        game->trainState = Game::trainDepartureAnnounced;
        after(6, [this] { game->staffBlockDoor(); });
        after(7, [this] { game->genRushPassenger(); });
        after(7 + static_cast<float>(game->doorClosingDelay) + 4, [this] { game->closeDoors(); });
    }

    float now = 0;
    std::vector<std::pair<float, std::function<void()>>> due;
};
