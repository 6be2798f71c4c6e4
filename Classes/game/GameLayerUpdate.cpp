// The frame of the game screen: the game's clock and step (Game::runClock),
// then bringing the screen up to date (time display, depth order, lamps, the
// status board and map icons).
#include <cmath>

#include "base/Array.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "game/Passenger.h"
#include "game/Staff.h"
#include "scene/Sprite.h"
#include "text/Label.h"

using namespace engine;

namespace {

// Both arrays are indexed by the row that updateTimeDisplay picks: 0 before arrival, 1 until
// departure, 2 once departure is overdue. Their entries must stay in that order.
const Color3B phaseColours[] = {{0, 200, 0}, {100, 100, 200}, {200, 0, 0}};
const char* const phaseFrames[] = {"txt_arrivaltime_zh.png", "txt_departuretime_zh.png",
                                    "txt_delaytime_zh.png"};
// Seconds the lamps stay lit, then dark, while they flash before the doors shut.
constexpr float lampFlash = 0.3f;

// Shows `wanted` of the sprites and hides the others, unless it already shows.
void showOnly(const std::vector<Sprite*>& sprites, Sprite* wanted)
{
    // The opacity of the wanted sprite stands for the whole set: if it is not 0, the others are
    // taken to be hidden already. A null `wanted` changes nothing, so the sprite shown before
    // stays up.
    if (!wanted || wanted->getOpacity() != 0) return;
    for (Sprite* sprite : sprites)
        if (sprite) sprite->setOpacity(sprite == wanted ? 255 : 0);
}

void setText(Label* label, const std::string& text)
{
    if (label && label->getString() != text) label->setString(text);
}

// Moves a node to another parent without stopping what it runs.
void reparent(Node* node, Node* parent, int z)
{
    // Leaving the old parent may drop the last reference, so this one keeps the node alive until
    // the new parent holds it.
    node->retain();
    node->removeFromParent(false);
    parent->addChild(node, z);
    node->release();
}

}  // namespace

void GameLayer::update(float dt)
{
    if (!game || game->trainState == Game::trainGameOver || ended) return;
    game->runClock(dt);
    // The time-out or the step may have ended the game: nothing more is shown over the result.
    if (ended || game->trainState == Game::trainGameOver) return;

    // Queue numbers run four to a car, so a passenger of queue 6 flags car 1. refreshStatus turns
    // these flags into icon 10 on the car's button.
    bool questionFlags[4] = {};
    for (Ref* object : *game->getPassengers()) {
        const auto* passenger = static_cast<const Passenger*>(object);
        const int car = passenger->queueNo / 4;
        if (passenger->bad && !Passenger::isLeaving(passenger->mode) && car >= 0 && car < 4)
            questionFlags[car] = true;
    }
    // This must come before the refresh check below: when a new arrival phase begins it sets
    // nextRefreshTime to 0, which brings the status up to date in the same frame.
    updateTimeDisplay();
    updateDepartureCountdown(dt);
    updateDepths();
    updateLamps();
    refreshHighlight();
    const float t = game->cycleTime;
    if (nextRefreshTime <= t) {
        nextRefreshTime = t + 0.5f;
        refreshStatus(questionFlags);
    }
    // trainIndex counts from 0 and is raised as a train is finished, so it can reach the total.
    // With 5 rounds, index 4 shows 5/5, and index 5 is held at 5/5.
    int shownTrain = game->trainIndex + 1;
    if (shownTrain > game->getTotalRound()) {
        log("why ?? %d %d", shownTrain, game->getTotalRound());
        shownTrain = game->getTotalRound();
    }
    setText(trainCountLabel, formatText("%d/%d", shownTrain, game->getTotalRound()));
}

// Counts down to arrival, then down to departure, then up from departure. With an arrival at 30
// and a wait of 20, time 12.4 shows 00:17 in row 0, time 35 shows 00:15 in row 1 and time 57 shows
// 00:07 in row 2.
void GameLayer::updateTimeDisplay()
{
    const float t = game->cycleTime;
    const float arrival = static_cast<float>(game->getTrainComing());
    const float departure = arrival + static_cast<float>(game->getTrainWaiting());
    int row = 2;
    float shown = t - departure;
    if (t < arrival) {
        row = 0;
        shown = arrival - t;
    } else if (t < departure) {
        row = 1;
        shown = departure - t;
    }
    const int whole = static_cast<int>(std::floor(shown));
    setText(timeLabel, formatText("%02d:%02d", whole / 60, whole % 60));
    if (timeLabel && !(timeLabel->getColor() == phaseColours[row])) timeLabel->setColor(phaseColours[row]);
    // The label above changes with the seconds, but the picture below is replaced just when the
    // phase changes. `phase` holds the row plus one.
    if (phase == row + 1) return;
    phase = row + 1;
    log("message box = %d", phase);
    if (phaseText) {
        Node* parent = phaseText->getParent();
        // The position and parent are read before the removal, since the old sprite may be freed
        // by it.
        const Vec2 position = phaseText->getPosition();
        phaseText->removeFromParent(true);
        phaseText = frameSprite(phaseFrames[row]);
        // An empty sprite takes the place of a missing picture, so that the next phase change
        // still finds a parent and a position for its own.
        if (!phaseText) phaseText = Sprite::create();
        phaseText->setAnchorPoint({1, 0.5f});
        phaseText->setPosition(position);
        if (parent) parent->addChild(phaseText, 0);
    }
    if (phase == 1) {
        if (Sprite* closeDoor = buttonAt(closeDoorButton)) closeDoor->setScale(1);
        // The cycle clock has dropped back below the arrival time. A refresh time left from the
        // train before, say 60.5, would otherwise hold the status back until the clock reached it
        // again.
        nextRefreshTime = 0;
    }
}

// A lower y means nearer to the viewer and so a higher z: with H at 1536, y 500 gives 1046 and y
// 900 gives 646. Passengers, staff and litter share this formula, so they overlap correctly in the
// platform layer.
void GameLayer::updateDepths()
{
    const float H = layoutSize.height;
    const float edge = 880 * scale;
    for (Ref* object : *game->getPassengers()) {
        auto* passenger = static_cast<Passenger*>(object);
        const Vec2 at = passenger->getPosition();
        const int z = static_cast<int>(H + 10 - at.y);
        // A dragged passenger is drawn on top and its arrow follows above its head. The `continue`
        // also keeps it from changing layer or size while it is held.
        if (passenger->touchId != 0) {
            for (Ref* arrowObject : *dragArrows) {
                auto* arrow = static_cast<Sprite*>(arrowObject);
                if (drawingTouch(arrow) != passenger->touchId) continue;
                arrow->setPosition({at.x, at.y + 0.8f * passenger->getBoundingBox().size.height});
                break;
            }
            if (passenger->getZOrder() != 1999) passenger->setZOrder(1999);
            continue;
        }
        const bool isInTrainLayer = passenger->getParent() == trainLayer;
        // Height alone decides the layer: up to the edge a passenger belongs to the platform,
        // above it to the train. Crossing the edge either way moves the node to the other parent.
        if (at.y <= edge) {
            if (isInTrainLayer)
                reparent(passenger, platformLayer, z);
            else if (passenger->getZOrder() != z)
                passenger->setZOrder(z);
        } else {
            if (!isInTrainLayer)
                reparent(passenger, trainLayer, z);
            else if (passenger->getZOrder() != z)
                passenger->setZOrder(z);
            // Deeper into the car, smaller, still facing the way it walks.
            const float depth = 1 - (at.y - edge) / (440 * scale);
            // At scale 1 the edge is 880, so y 990 gives a depth of 0.75 and y 1100 gives 0.5.
            passenger->setScaleX(std::copysign(depth, passenger->getScaleX()));
            passenger->setScaleY(depth);
        }
    }
    for (Ref* object : *game->getStaffMembers()) {
        auto* staff = static_cast<Staff*>(object);
        const int z = static_cast<int>(H + 10 - staff->getPosition().y);
        if (staff->getZOrder() != z) staff->setZOrder(z);
    }
    for (Ref* object : *litterSprites) {
        auto* litter = static_cast<Sprite*>(object);
        const int z = !isPickedUp(litter) ? static_cast<int>(H + 10 - litter->getPosition().y) : 1999;
        if (litter->getZOrder() != z) litter->setZOrder(z);
    }
}

void GameLayer::updateLamps()
{
    Node* firstLeaf = doorLeaves ? doorLeaves->objectAtIndex<Node>(0) : nullptr;
    if (!firstLeaf) return;
    // The first leaf speaks for all the leaves. The match is exact, so the doors count as open
    // from the first movement until the leaf is back at its closed x.
    const bool isShut = firstLeaf->getPosition().x == closedX(firstLeaf);
    if (isShut == doorsShownOpen) {
        doorsShownOpen = !isShut;
        log(isShut ? "door is closed" : "door is opened");
    }
    // From the close-door press until the doors shut the lamps flash: the train is about to leave.
    const bool isDeparting = departureLabel && departureLabel->isVisible();
    // Each 0.6 s of the countdown is split in two: with 0.7 s left the remainder is 0.1 and the
    // lamps are dark, with 0.5 s left they are lit.
    const bool isLit =
        doorsShownOpen && !(isDeparting && std::fmod(departureLeft, 2 * lampFlash) < lampFlash);
    if (isLit == areLampsLit) return;
    areLampsLit = isLit;
    SpriteFrame* frame = nullptr;
    // The sprite is made just to look up its frame, which all lamps then share. If there is none,
    // the lamps keep their picture until the lit state changes again, as areLampsLit is already
    // stored.
    if (Sprite* probe = frameSprite(isLit ? "lampon.png" : "lampoff.png")) frame = probe->getDisplayFrame();
    if (!frame) return;
    for (Ref* object : *doorLamps) static_cast<Sprite*>(object)->setDisplayFrame(frame);
}

void GameLayer::refreshStatus(const bool (&questionFlags)[4])
{
    setText(percentLabel, formatText("%d%%", game->percent()));
    std::vector<Sprite*> faces;
    for (Ref* object : *faceIcons) faces.push_back(static_cast<Sprite*>(object));
    const float satisfaction = game->satisfaction;
    // A value on a limit gets the better face: 60 gives face 1, 59.9 gives face 2. If there are
    // fewer icons than faces, showOnly gets null and leaves the icons as they are.
    const std::size_t face = satisfaction >= 80 ? 0 : satisfaction >= 60 ? 1 : satisfaction >= 40 ? 2 : 3;
    showOnly(faces, face < faces.size() ? faces[face] : nullptr);

    for (int car = 0; car < game->getCarCount() && car < carButtonCount; ++car) {
        Sprite* button = buttonAt(car);
        if (!button) continue;
        // Both doors count towards one car, hence twice the door capacity below. With a capacity
        // of 10 and loads of 7 and 4, 11 of 20 gives 55% and box 12.
        const int load = game->doorLoad[car][0] + game->doorLoad[car][1];
        // No capacity reads as an empty car rather than a division by zero.
        const int percent = game->doorCapacity > 0
                                ? static_cast<int>(std::floor(load * 100.0 / (2.0 * game->doorCapacity)))
                                : 0;
        setText(dynamic_cast<Label*>(button->getChildByTag(20)), formatText("%d%%", percent));
        const int box = percent >= 100 ? 13 : percent >= 50 ? 12 : 11;
        showOnly({carIcon(car, 11), carIcon(car, 12), carIcon(car, 13)}, carIcon(car, box));

        const bool isBlocked =
            isBlockingDoorway(game->doorway[car][0]) || isBlockingDoorway(game->doorway[car][1]);
        // iconFlashOn is asked again at each refresh while the cause lasts, not once when it
        // begins.
        if (isBlocked)
            iconFlashOn(car, 8, "");
        else
            iconFlashOff(car, 8);
        if (questionFlags[car])
            iconFlashOn(car, 10, "alert_bubble.mp3");
        else
            iconFlashOff(car, 10);
    }
}
