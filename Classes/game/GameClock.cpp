// The game's clock, the same for every screen that shows a game: the cycle
// clock, calling the train in, the alighting waves, the time-out, the
// close-door alert, then the step.
#include <vector>

#include "base/Log.h"
#include "base/OrderedSet.h"
#include "data/Utils.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "game/Passenger.h"
#include "scene/Node.h"

using namespace engine;

void Game::runClock(float dt)
{
    if (trainState == trainGameOver || !screen) return;
    runningTime += dt;
    cycleTime = runningTime - cycleStart;
    const float t = cycleTime;
    const float arrival = static_cast<float>(trainComing);
    const float departure = arrival + static_cast<float>(trainWaiting);
    if (t >= departure) {
        if (t > departure + static_cast<float>(gameTimeout)) {
            // The train still in shows its overstay on the screen: it counts,
            // as it would have when leaving.
            totalDelay += t - departure;
            quitGame();
            screen->showResult();
            return;
        }
    } else if (t >= arrival) {
        if (trainState == trainWaitingForTrain) {
            trainState = trainComingIn;
            screen->trainComing();
            std::vector<Actor*> gone;
            for (Ref* object : *passengers) {
                auto* passenger = static_cast<Passenger*>(object);
                if (passenger->state == Passenger::stateGone) gone.push_back(passenger);
            }
            for (Actor* actor : gone) actor->remove();
            log("remove passenger ok");
        }
        // All remaining waves at once, as soon as the train has been called in.
        if (trainState != trainWaitingForTrain && wavesMade < numberOfOut &&
            t > arrival + static_cast<float>(wavesMade)) {
            while (wavesMade < numberOfOut) {
                const int k = wavesMade;
                if (!alightTypes.empty()) {
                    for (int door = 0; door < 2 * carCount; ++door) {
                        const float lampX = doorX(door);
                        const int r = Utils::getRandom(0, 160);
                        const int pick = Utils::getRandom(0, static_cast<int>(alightTypes.size()) - 1);
                        Passenger* passenger =
                            Passenger::spriteWithPosition({lampX + (80 - r) * scale, (980 - 10 * k) * scale},
                                                          alightTypes[pick], this, false);
                        if (!passenger) continue;
                        screen->getTrainLayer()->addChild(passenger, 3);
                        passenger->setup(Passenger::modeAlight);
                        passenger->stop(static_cast<float>(k) / 2 + 1.5f);
                        passengers->addObject(passenger);
                    }
                }
                log("add passenger %d %d", wavesMade, numberOfOut);
                ++wavesMade;
            }
        }
    }
    if (t > departure - static_cast<float>(doorClosingAlert) && trainState == trainDoorsOpen)
        screen->doorClosingAlert();

    updateGame(0);
}
