// A screen for the game model without the game screen's pictures: it
// implements GameView over a platform layer and a train layer, writes down
// every request of the model, and, when asked to play(), runs the game's own
// clock (Game::runClock, as the game screen does) with the train's run-in,
// the door leaves and lamps timed as the game screen animates them, and a
// player who may press the close-door button and send staff. Used by the
// model's tests, its fuzz target and its benchmark.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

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

    // The train runs in and stands after the model's trainSpeed seconds.
    void trainComing() override
    {
        ++trainComingCalls;
        after(static_cast<float>(game->getTrainSpeed()), [this] { game->openDoors(); });
    }
    void doorClosingAlert() override { ++doorClosingAlerts; }

    // One frame: the game's clock, then the player. With `closeAfter` at or
    // above 0 the close-door button is pressed that many seconds after it
    // starts to flash.
    void play(float dt)
    {
        now += dt;
        runDue();
        if (!game || game->trainState == Game::trainGameOver) return;
        game->runClock(dt);
        if (game->trainState == Game::trainGameOver) return;
        if (sendsStaff) sendStaffToMisbehavers();
        const float departure = static_cast<float>(game->getTrainComing() + game->getTrainWaiting());
        if (closeAfter >= 0 && game->trainState == Game::trainDoorsOpen && doorsShownOpen &&
            game->cycleTime > departure - static_cast<float>(game->getDoorClosingAlert()) + closeAfter)
            pressCloseDoor();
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
        gamePauseCalls = 0, trainComingCalls = 0, doorClosingAlerts = 0;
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
    void sendStaffToMisbehavers()
    {
        for (engine::Ref* member : game->getPassengers()->toVector()) {
            auto* p = static_cast<Passenger*>(member);
            if (!(p->bad || p->mode == Passenger::modeRush) || p->mode >= 99 ||
                p->state == Passenger::stateWithStaff)
                continue;
            int slot = 0;
            if (p->mode != Passenger::modeAssist) {
                auto free = std::find_if(icons.begin(), icons.end(),
                                         [](engine::Sprite* i) { return i->getOpacity() == 0; });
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
        after(7 + static_cast<float>(game->getDoorClosingDelay()) + 4, [this] { game->closeDoors(); });
    }

    float now = 0;
    std::vector<std::pair<float, std::function<void()>>> due;
};
