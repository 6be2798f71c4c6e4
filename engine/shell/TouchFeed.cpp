/*
 * Keeps a map from finger number to retained Touch and turns each incoming list of contacts into
 * at most one dispatcher call. A list is first reduced to one contact per finger, then checked
 * against the map, and an empty result dispatches nothing. The map's reference passes to a local
 * list when a finger goes up, and is released only after the dispatcher returns.
 */
#include "shell/TouchFeed.h"

#include "input/Touch.h"
#include "input/TouchDispatcher.h"

namespace engine {

namespace {

// One finger appears once in a set: where it is listed twice, the later contact wins.
std::vector<TouchFeed::Contact> distinctFingers(const std::vector<TouchFeed::Contact>& contacts)
{
    // Keeps first-seen order but the last location: 1 at A, 2 at B, 1 at C gives 1 at C, 2 at B.
    std::vector<TouchFeed::Contact> distinct;
    for (const TouchFeed::Contact& contact : contacts) {
        bool isKnown = false;
        for (TouchFeed::Contact& seen : distinct)
            if (seen.finger == contact.finger) {
                seen.location = contact.location;
                isKnown = true;
            }
        if (!isKnown) distinct.push_back(contact);
    }
    return distinct;
}

}  // namespace

TouchFeed::~TouchFeed()
{
    // Only drops the references; no listener hears of it, so call cancelAll() first if they must.
    for (auto& [finger, touch] : _touches) touch->release();
}

void TouchFeed::begin(const std::vector<Contact>& listed)
{
    const std::vector<Contact> contacts = distinctFingers(listed);
    std::vector<long> again;
    for (const Contact& contact : contacts)
        if (isDown(contact.finger)) again.push_back(contact.finger);
    // Must precede the loop below, which would overwrite the old pointer in the map and leak its
    // reference.
    if (!again.empty()) cancel(again);

    std::vector<Touch*> began;
    for (const Contact& contact : contacts) {
        Touch* touch = Touch::create(contact.location);
        if (!touch) continue;
        _touches[contact.finger] = retained(touch);
        began.push_back(touch);
    }
    if (!began.empty()) TouchDispatcher::getInstance()->touchesBegan(began);
}

void TouchFeed::move(const std::vector<Contact>& listed)
{
    const std::vector<Contact> contacts = distinctFingers(listed);
    std::vector<Touch*> moved;
    for (const Contact& contact : contacts) {
        const auto found = _touches.find(contact.finger);
        // A finger that has not changed place is left out of the set, so listeners get no empty
        // moves.
        if (found == _touches.end() || found->second->getLocation() == contact.location) continue;
        found->second->moveTo(contact.location);
        moved.push_back(found->second);
    }
    if (!moved.empty()) TouchDispatcher::getInstance()->touchesMoved(moved);
}

void TouchFeed::end(const std::vector<Contact>& listed)
{
    const std::vector<Contact> contacts = distinctFingers(listed);
    std::vector<Touch*> ended;
    for (const Contact& contact : contacts) {
        const auto found = _touches.find(contact.finger);
        if (found == _touches.end()) continue;
        if (found->second->getLocation() != contact.location) found->second->moveTo(contact.location);
        ended.push_back(found->second);
        // Erased before dispatch, so a listener that asks isDown() already sees the finger as up.
        _touches.erase(found);
    }
    if (ended.empty()) return;
    TouchDispatcher::getInstance()->touchesEnded(ended);
    for (Touch* touch : ended) touch->release();
}

void TouchFeed::cancel(const std::vector<long>& fingers)
{
    std::vector<Touch*> cancelled;
    for (long finger : fingers) {
        const auto found = _touches.find(finger);
        if (found == _touches.end()) continue;
        cancelled.push_back(found->second);
        // A finger listed twice is not found the second time, so it is cancelled and released
        // once.
        _touches.erase(found);
    }
    if (cancelled.empty()) return;
    TouchDispatcher::getInstance()->touchesCancelled(cancelled);
    for (Touch* touch : cancelled) touch->release();
}

void TouchFeed::cancelAll()
{
    // The numbers are copied first because cancel() erases from the map being walked.
    std::vector<long> fingers;
    for (const auto& entry : _touches) fingers.push_back(entry.first);
    cancel(fingers);
}

}  // namespace engine
