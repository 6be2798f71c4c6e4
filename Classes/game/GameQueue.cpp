// Queue and boarding positions: which queue a point belongs to, where a
// passenger goes next (admitting it to its doorway on the way), its place in
// the train, and leaving a queue.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Array.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "game/Passenger.h"

namespace {

// rand() / 2^31: a uniform value in [0, 1).
float unitRandom() { return static_cast<float>(std::rand()) / 2147483648.0f; }

// Cuts towards zero: 333.8 gives 333 and -3.8 gives -3.
float whole(float value) { return std::trunc(value); }

}  // namespace

// A car spans one layout width and has four queues, one on either side of its two doors. With W at
// 1000 and the doors of car 1 at 1300 and 1700, x 1250 gives queue 4, 1400 gives 5, 1600 gives 6
// and 1800 gives 7.
int Game::getNearlyQueueNo(engine::Vec2 point) const
{
    const float W = layoutSize.width;
    const float x = point.x;
    // The clamp comes before the cast because converting a float that does not fit an int is
    // undefined. A width of 0 or an x that is not finite falls back to car 0.
    int c = W > 0 && std::isfinite(x) ? static_cast<int>(std::clamp(std::floor(x / W), -1.0f, 8.0f)) : 0;
    c = clampCar(c);
    if (x < doorX(2 * c)) return 4 * c;
    if (x < static_cast<float>(c) * W + W / 2) return 4 * c + 1;
    if (x > doorX(2 * c + 1)) return 4 * c + 3;
    return 4 * c + 2;
}

// This is more than a lookup: it can add the passenger to a queue, admit it to the doorway or take
// back its admission. Modes with a target of their own are answered first, then the passenger in
// the doorway, then one already queueing, then a newcomer.
engine::Vec2 Game::getQueuePosition(int queueNo, Actor* actor)
{
    Passenger* p = dynamic_cast<Passenger*>(actor);
    if (!p) return actor ? actor->getPosition() : engine::Vec2();
    const float W = layoutSize.width, H = layoutSize.height, s = scale;
    const int n = clampQueue(queueNo);
    // Queue 6 splits into car 1, place 2 within the car and door 1. Even queues stand to the left
    // of their door and odd ones to the right.
    const int c = n / 4, q = n - 4 * c, d = q / 2;
    const float side = n % 2 == 1 ? 1.0f : -1.0f;
    const engine::Vec2 at = p->getPosition();
    const engine::Rect box = p->getBoundingBox();
    const auto doorOfHalf = [&] { return at.x > static_cast<float>(c) * W + W / 2 ? 2 * c + 1 : 2 * c; };

    if (Passenger::isFree(p->mode)) {
        const float y = H / 2 - H / 2 * unitRandom();
        return at.x > W / 2 ? engine::Vec2(400 * s, y) : engine::Vec2(W + box.size.width / 2, y);
    }
    if (Passenger::isAlightingOrFree(p->mode)) return {whole(doorX(doorOfHalf())), -2 * box.size.height};
    if (p->mode == Passenger::modeLeave) return {at.x, -2 * box.size.height};
    if (p->mode == Passenger::modeRush || (p->mode == Passenger::modeJump && !p->bad))
        return {whole(doorX(doorOfHalf())), whole(870 * s)};
    if (p->mode == Passenger::modeWander && p->bad) {
        const float u = unitRandom();
        const float v = unitRandom();
        return {static_cast<float>(c) * W + W / 5 + 3 * W / 5 * u, H / 2 - H / 2 * v};
    }

    engine::Array* queue = queues[n];
    const float dx = doorX(2 * c + d);
    // A guard at the door counts as a closed door, so its queue draws back to the closed positions
    // even while the train stands open.
    const bool isOpen = screen && screen->isDoorsShownOpen() &&
                        (trainState == trainDoorsOpen || trainState == trainDepartureAnnounced) &&
                        doorGuard[c][d] == 0;
    const float g = isOpen ? H / 20 : H / 10;
    // A strip at its feet: reaching a point means standing on it.
    const engine::Rect feet(box.origin.x, box.origin.y - 1, box.size.width, 2);
    const engine::Vec2 doorPoint(whole(dx), whole(870 * s));
    // Keeps a passenger behind where the one in front really is, not where that one is heading.
    // With H at 1536 and the doors open the gap is 76, so behind a passenger at y 700 a wanted 773
    // becomes 624.
    const auto placeY = [&](std::size_t place, float y) {
        if (place == 0) return y;
        const Passenger* front = queue->objectAtIndex<Passenger>(place - 1);
        if (!front) return y;
        const bool keepsGap = front->mode == Passenger::modeStandStill && front->bad;
        const float gap = whole(keepsGap ? H / 7 : g);
        const float limit = front->getPosition().y - gap;
        return y > limit ? whole(limit) : y;
    };
    const auto placeX = [&](std::size_t place) {
        return whole(dx + 200 * s * side + static_cast<float>(place) * W / 96 * side);
    };
    // The passenger enters the queue once the target lies within reach of its feet. Until then it
    // holds no place, and the next call aims again at the end of the queue as it is by then.
    const auto join = [&](float x, float y) {
        const engine::Vec2 target(x, y);
        const engine::Rect reach(box.origin.x, box.origin.y, box.size.width, g);
        if (reach.containsPoint(target)) {
            p->settled = true;
            queue->addObject(p);
        }
        return target;
    };

    if (doorway[c][d] == p) {
        if (feet.containsPoint(doorPoint)) {
            // A blocking passenger stays put and keeps the doorway taken, which stops the
            // admission of the next one below.
            if (isBlocking(p)) {
                if (p->mode == Passenger::modeAssist && !p->bad && !p->dealtWith) p->setBad(true);
                return doorPoint;
            }
            // A passenger being released hands back the load counted at its admission. Others keep
            // it counted, as they go on into the train.
            if (p->mode == Passenger::modeReleasing) doorLoad[c][d] = std::max(0, doorLoad[c][d] - 1);
            doorway[c][d] = nullptr;
            // Returned in place of a point to walk to, so a caller has to test for it first.
            return {boardNow, boardNow};
        }
        if (isOpen) return doorPoint;
        // The doors shut before it got there: it gives its admission back
        // and queues again.
        doorLoad[c][d] = std::max(0, doorLoad[c][d] - 1);
        doorway[c][d] = nullptr;
    }

    // Admission took the passenger out of its queue, so one just sent back from the doorway finds
    // no place here and joins again at the end.
    const std::size_t place = queue->indexOfObject(p);
    const float k = static_cast<float>(queue->count());
    if (isOpen) {
        if (place != engine::Array::npos) {
            const engine::Vec2 target(placeX(place), placeY(place, whole(850 * s - static_cast<float>(place) * g)));
            // Boarding waits until nobody is alighting at this door. The load rises on admission
            // rather than on entering, so a passenger still on its way already uses up capacity
            // and the door cannot be overfilled.
            if (place == 0 && feet.containsPoint(target) && alightingCount[c][d] <= 0 &&
                doorLoad[c][d] < doorCapacity && !doorway[c][d]) {
                doorLoad[c][d] += 1;
                doorway[c][d] = p;
                queue->removeObject(p);
            }
            return target;
        }
        return join(dx + 200 * s * side + k * W / 96 * side, 840 * s - (k + 1) * g);
    }
    if (place != engine::Array::npos) {
        return {placeX(place), placeY(place, whole(0.6f * H - static_cast<float>(place + 1) * g))};
    }
    const float joinSide = q == 0 ? 0.0f : side;
    return join(dx + 200 * s * side + k * W / 96 * joinSide, 0.6f * H - (k + 1) * g);
}

// Each call also counts one more passenger carried, up to requirePassenger, so call it once per
// boarding.
engine::Vec2 Game::getTrainPosition(int queueNo, Actor*)
{
    carried = std::max(0, std::min(carried + 1, requirePassenger));
    const int n = clampQueue(queueNo);
    const int c = n / 4, d = (n - 4 * c) / 2;
    const float dx = doorX(2 * c + d), s = scale;
    const int k = doorLoad[c][d];
    const float u = unitRandom();
    // The last three places are fixed side by side in front of the rest: with a capacity of 10,
    // loads of 8, 9 and 10 stand at 80, 0 and -80 from the door. Earlier passengers are scattered
    // up to 100 to either side and further back.
    if (k > doorCapacity - 3)
        return {dx + static_cast<float>(doorCapacity - k - 1) * 80 * s, (20 * u + 920) * s};
    return {dx + (100 - 200 * u) * s, (1000 - 40 * u) * s};
}

void Game::removeFromQueue(int queueNo, Actor* actor)
{
    if (queueNo < 0 || queueNo >= queueCount || !queues[queueNo]) return;
    queues[queueNo]->removeObject(actor);
}
