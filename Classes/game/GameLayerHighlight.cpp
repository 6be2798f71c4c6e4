// The keyboard's and the gamepad's way to what a finger does on the platform:
// Tab (X) moves a highlight over what needs the player on the car's section
// on screen, Enter, Space (A) act on it as a tap would (staff sent to a
// misbehaving passenger, litter picked up), and Shift with left or right (the
// right stick) moves a highlighted waiting passenger to the next queue as a
// drag would. The pointer hides the highlight; the next Tab shows it again.
#include <algorithm>
#include <cmath>

#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/OrderedSet.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "game/Passenger.h"
#include "menu/MenuItemSprite.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// Above the passengers, the litter and the drag arrows.
constexpr int highlightDepth = 2100;

// Where a node is drawn, in window pixels.
Rect windowBox(const Node* node)
{
    const Rect box = node->getBoundingBox();
    const Node* parent = node->getParent();
    if (!parent) return box;
    const Vec2 lowLeft = parent->convertToWorldSpace(box.origin);
    const Vec2 upRight = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {lowLeft.x, lowLeft.y, upRight.x - lowLeft.x, upRight.y - lowLeft.y};
}

Vec2 centreOf(const Rect& box)
{
    return {box.getMidX(), box.getMidY()};
}

}  // namespace

GameLayer::Highlightable GameLayer::highlightKind(const Node* node) const
{
    if (!node || !node->getParent()) return Highlightable::none;
    if (litterSprites->containsObject(node))
        return isPickedUp(node) ? Highlightable::none : Highlightable::litter;
    const auto* passenger = dynamic_cast<const Passenger*>(node);
    if (!passenger || !game->getPassengers()->containsObject(passenger) || passenger->touchId != 0 ||
        Passenger::isLeaving(passenger->mode) || passenger->state == Passenger::stateWithStaff)
        return Highlightable::none;
    // The passengers a tap sends staff to, and those a drag moves on.
    if (passenger->bad || passenger->mode == Passenger::modeRush) return Highlightable::misbehaving;
    if (Passenger::isQueueing(passenger->mode) && passenger->state != Passenger::stateRushing &&
        passenger->state != Passenger::stateInTrain && passenger->state != Passenger::stateGone)
        return Highlightable::waiting;
    return Highlightable::none;
}

std::vector<Node*> GameLayer::highlightOrder() const
{
    // What lies on the car's section on screen: misbehaviour and litter
    // first, as they cost satisfaction, then the waiting passengers; nearest
    // the middle of the screen first within each.
    const Vec2 middle{winSize.width / 2, winSize.height / 2};
    struct Entry {
        Node* node;
        bool isUrgent;
        float distance;
    };
    std::vector<Entry> entries;
    const auto consider = [&](Node* node) {
        const Highlightable kind = highlightKind(node);
        if (kind == Highlightable::none) return;
        const Vec2 centre = centreOf(windowBox(node));
        if (centre.x < 0 || centre.x >= winSize.width) return;
        entries.push_back(
            {node, kind != Highlightable::waiting, std::hypot(centre.x - middle.x, centre.y - middle.y)});
    };
    for (Ref* object : *game->getPassengers()) consider(static_cast<Node*>(object));
    for (Ref* object : *litterSprites) consider(static_cast<Node*>(object));
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.isUrgent != b.isUrgent ? a.isUrgent : a.distance < b.distance;
    });
    std::vector<Node*> order;
    for (const Entry& entry : entries) order.push_back(entry.node);
    return order;
}

void GameLayer::moveHighlight()
{
    const std::vector<Node*> order = highlightOrder();
    if (order.empty()) {
        clearHighlight();
        return;
    }
    // The next after the one shown, round to the first; a hidden highlight
    // comes back on the first.
    auto at = highlightFrame ? std::find(order.begin(), order.end(), highlighted) : order.end();
    Node* next = at == order.end() || at + 1 == order.end() ? order.front() : *(at + 1);
    clearHighlight();
    highlighted = next;
    highlighted->retain();
    const Rect box = windowBox(highlighted);
    const float thickness = std::max(2.0f, std::round(box.size.height * 0.03f));
    const Vec2 centre = platformLayer->convertToNodeSpace(centreOf(box));
    const Rect around{-box.size.width / 2 - thickness, -box.size.height / 2 - thickness,
                      box.size.width + 2 * thickness, box.size.height + 2 * thickness};
    highlightFrame = MenuItemSprite::createFocusFrame(around, thickness);
    highlightFrame->setPosition(centre);
    platformLayer->addChild(highlightFrame, highlightDepth);
}

void GameLayer::clearHighlight()
{
    if (highlightFrame) highlightFrame->removeFromParent(true);
    highlightFrame = nullptr;
    releaseAndClear(highlighted);
}

void GameLayer::refreshHighlight()
{
    if (!highlightFrame) return;
    // The highlight follows what it is on, and goes once that no longer
    // needs the player here (dealt with, gone, or off the screen).
    const Highlightable kind = highlightKind(highlighted);
    const Vec2 centre = kind == Highlightable::none ? Vec2{} : centreOf(windowBox(highlighted));
    if (kind == Highlightable::none || centre.x < 0 || centre.x >= winSize.width) {
        clearHighlight();
        return;
    }
    highlightFrame->setPosition(platformLayer->convertToNodeSpace(centre));
}

bool GameLayer::actOnHighlighted()
{
    if (!highlightFrame) return false;
    Node* target = highlighted;
    target->retain();
    const Highlightable kind = highlightKind(target);
    bool isActed = kind == Highlightable::litter || kind == Highlightable::misbehaving;
    if (kind == Highlightable::litter) {
        AudioEngine::getInstance()->playEffect("click2.mp3");
        clearHighlight();
        target->removeFromParent(false);
        litterSprites->removeObject(target);
        game->pickLittering();
    } else if (kind == Highlightable::misbehaving) {
        AudioEngine::getInstance()->playEffect("click2.mp3");
        clearHighlight();
        callStaffTo(static_cast<Passenger*>(target));
    }
    target->release();
    return isActed;
}

bool GameLayer::pushHighlighted(bool toLeft)
{
    if (!highlightFrame || highlightKind(highlighted) != Highlightable::waiting) return false;
    AudioEngine::getInstance()->playEffect("click2.mp3");
    static_cast<Passenger*>(highlighted)->changeQueue(toLeft);
    return true;
}

void GameLayer::pointerMoved(const Vec2&)
{
    // The pointer is the player's hand now: the keyboard's highlight steps aside.
    clearHighlight();
}
