/*
 * Each set the shell feeds in passes through dispatch, which copies both handler lists, offers its
 * touches one by one to the targeted copy, and hands whatever was not swallowed to the standard
 * copy. Two records carry over between calls: claimedTouches in each handler decides who gets a
 * touch's later phases, and _swallowedTouches decides which touches the standard delegates do not
 * see. Both hold references that must be released when an entry goes. Handlers are shared between
 * the live lists and the copies, so setting isRemoved reaches a dispatch already under way.
 */
#include "input/TouchDispatcher.h"

#include <algorithm>

#include "base/Ref.h"
#include "input/StandardTouchDelegate.h"
#include "input/TargetedTouchDelegate.h"
#include "input/Touch.h"
#include "scene/Director.h"

namespace engine {

namespace {
TouchDispatcher* instance = nullptr;
}  // namespace

TouchDispatcher* TouchDispatcher::getInstance()
{
    // Created on first use; a call after destroyInstance builds a new dispatcher with no delegates
    // registered.
    if (!instance) instance = new TouchDispatcher();
    return instance;
}

void TouchDispatcher::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

TouchDispatcher::~TouchDispatcher()
{
    // Claims are raw retained pointers that a Handler does not release when it is destroyed, so
    // they are dropped here before the swallowed touches.
    removeAllDelegates();
    for (Touch* touch : _swallowedTouches) touch->release();
}

bool TouchDispatcher::Handler::hasClaimed(const Touch* touch) const
{
    return std::find(claimedTouches.begin(), claimedTouches.end(), touch) != claimedTouches.end();
}

// Does nothing when the touch is not claimed, so it may follow a callback that has already dropped
// the claim.
void TouchDispatcher::Handler::dropClaim(Touch* touch)
{
    auto it = std::find(claimedTouches.begin(), claimedTouches.end(), touch);
    if (it == claimedTouches.end()) return;
    claimedTouches.erase(it);
    touch->release();
}

void TouchDispatcher::Handler::dropAllClaims()
{
    // The list is emptied before the first release, so code run by a release finds no claim left
    // to drop twice.
    std::vector<Touch*> claims;
    claims.swap(claimedTouches);
    for (Touch* touch : claims) touch->release();
}

// Keeps the list sorted by ascending priority, so dispatching can walk it from front to back.
// Adding -128 to handlers at -129, -128 and 0 places it at index 2, just before the 0.
void TouchDispatcher::insertByPriority(HandlerList& list, std::shared_ptr<Handler> handler)
{
    // After every handler of the same priority: ties keep their order of arrival.
    auto at = std::upper_bound(
        list.begin(), list.end(), handler->priority,
        [](int priority, const std::shared_ptr<Handler>& h) { return priority < h->priority; });
    list.insert(at, std::move(handler));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority)
{
    // A registered delegate keeps its old priority even when a different one is passed; changing
    // it takes a removal first.
    if (!delegate || hasStandardDelegate(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->priority = priority;
    handler->standard = delegate;
    // Null when the delegate is not a Ref; such a delegate is not kept alive during a dispatch.
    handler->object = dynamic_cast<Ref*>(delegate);
    insertByPriority(_standard, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    if (!delegate || hasTargetedDelegate(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->priority = priority;
    handler->targeted = delegate;
    handler->object = dynamic_cast<Ref*>(delegate);
    handler->swallowsTouches = swallowsTouches;
    insertByPriority(_targeted, std::move(handler));
}

void TouchDispatcher::removeStandardDelegate(StandardTouchDelegate* delegate)
{
    auto it = std::find_if(_standard.begin(), _standard.end(),
                           [&](const auto& h) { return h->standard == delegate; });
    if (it == _standard.end()) return;
    (*it)->isRemoved = true;
    // Only the live list shrinks. A running dispatch still holds the handler in its copy and skips
    // it by the flag set above.
    _standard.erase(it);
}

void TouchDispatcher::removeTargetedDelegate(TargetedTouchDelegate* delegate)
{
    auto it = std::find_if(_targeted.begin(), _targeted.end(),
                           [&](const auto& h) { return h->targeted == delegate; });
    if (it == _targeted.end()) return;
    (*it)->isRemoved = true;
    (*it)->dropAllClaims();
    // The touches this delegate swallowed stay in _swallowedTouches, so the rest of each gesture
    // does not suddenly reach the standard delegates.
    _targeted.erase(it);
}

void TouchDispatcher::removeAllDelegates()
{
    for (auto& h : _targeted) {
        h->isRemoved = true;
        h->dropAllClaims();
    }
    for (auto& h : _standard) h->isRemoved = true;
    _targeted.clear();
    _standard.clear();
}

bool TouchDispatcher::hasStandardDelegate(const StandardTouchDelegate* delegate) const
{
    return std::any_of(_standard.begin(), _standard.end(),
                       [&](const auto& h) { return h->standard == delegate; });
}

bool TouchDispatcher::hasTargetedDelegate(const TargetedTouchDelegate* delegate) const
{
    return std::any_of(_targeted.begin(), _targeted.end(),
                       [&](const auto& h) { return h->targeted == delegate; });
}

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches)
{
    dispatch(touches, Phase::Began);
}
void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches)
{
    dispatch(touches, Phase::Moved);
}
void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches)
{
    dispatch(touches, Phase::Ended);
}
void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches)
{
    dispatch(touches, Phase::Cancelled);
}

void TouchDispatcher::pointerMoved(const Vec2& location)
{
    // During a scene change nothing shows a hover, as nothing takes a touch.
    const bool isSceneChanging = Director::getInstance()->isInTransition();
    // Copying the shared pointers keeps each Handler readable after a delegate is removed in the
    // middle of the loop.
    const HandlerList handlers = _targeted;
    const HandlerList standard = _standard;
    std::vector<Ref*> held;
    for (const HandlerList* list : {&handlers, &standard})
        for (const auto& h : *list)
            if (h->object) held.push_back(retained(h->object));
    // Starting as covered, instead of returning early, still calls the targeted delegates, so one
    // that is showing a hover can take it down.
    bool isCovered = isSceneChanging;
    for (const auto& h : handlers)
        if (!h->isRemoved && h->targeted->pointerHovered(location, isCovered)) isCovered = true;
    for (const auto& h : standard)
        if (!h->isRemoved) h->standard->pointerMoved(location);
    for (Ref* object : held) object->release();
}

// Returns whether this handler has the touch, which dispatch combines with swallowsTouches to
// decide if later handlers are asked.
bool TouchDispatcher::dispatchTargeted(Handler& handler, Touch* touch, Phase phase)
{
    TargetedTouchDelegate* delegate = handler.targeted;
    switch (phase) {
        case Phase::Began:
            if (!delegate->touchBegan(touch)) return false;
            // A delegate that removed itself while claiming keeps no claim.
            if (!handler.isRemoved) {
                touch->retain();
                handler.claimedTouches.push_back(touch);
            }
            // Still true for a delegate that removed itself, so a swallowing one keeps the touch
            // from those after it.
            return true;
        case Phase::Moved:
            if (!handler.hasClaimed(touch)) return false;
            delegate->touchMoved(touch);
            return true;
        case Phase::Ended:
        case Phase::Cancelled:
            if (!handler.hasClaimed(touch)) return false;
            if (phase == Phase::Ended)
                delegate->touchEnded(touch);
            else
                delegate->touchCancelled(touch);
            // Dropped after the callback, so the touch counts as claimed while it runs. If the
            // delegate removed itself there, its claims are already gone and this does nothing.
            handler.dropClaim(touch);
            return true;
    }
    return false;
}

void TouchDispatcher::dispatchStandard(Handler& handler, const std::vector<Touch*>& touches, Phase phase)
{
    StandardTouchDelegate* delegate = handler.standard;
    switch (phase) {
        case Phase::Began:
            delegate->touchesBegan(touches);
            break;
        case Phase::Moved:
            delegate->touchesMoved(touches);
            break;
        case Phase::Ended:
            delegate->touchesEnded(touches);
            break;
        case Phase::Cancelled:
            delegate->touchesCancelled(touches);
            break;
    }
}

void TouchDispatcher::dispatch(const std::vector<Touch*>& touches, Phase phase)
{
    if (touches.empty()) return;

    // Snapshots keep the iteration stable while handlers add and remove
    // delegates; the retains keep the delegates and touches alive meanwhile.
    const HandlerList targeted = _targeted;
    const HandlerList standard = _standard;
    std::vector<Ref*> held;
    for (const auto& list : {&targeted, &standard})
        for (const auto& h : *list)
            if (h->object) held.push_back(retained(h->object));
    for (Touch* touch : touches) touch->retain();

    // A touch that begins while one scene slides over another belongs to
    // neither: it is held back like a swallowed touch until it ends, so a quick
    // second tap cannot start a second scene change.
    const bool isSceneChanging = phase == Phase::Began && Director::getInstance()->isInTransition();

    // Erasing happens in this copy, because the loop walks the caller's vector.
    std::vector<Touch*> remaining = touches;
    for (Touch* touch : touches) {
        auto swallowed = std::find(_swallowedTouches.begin(), _swallowedTouches.end(), touch);
        bool isSwallowed = swallowed != _swallowedTouches.end();
        if (isSceneChanging && !isSwallowed) {
            // This reference belongs to _swallowedTouches and is released when the touch ends or
            // is cancelled.
            _swallowedTouches.push_back(retained(touch));
            remaining.erase(std::find(remaining.begin(), remaining.end(), touch));
            continue;
        }
        // Suppose A and B begin together and a swallowing handler claims A: later targeted
        // handlers are offered only B, and standard ones get a set holding only B. When both end,
        // the claimer gets A's end and the standard set is again just B.
        for (const auto& handler : targeted) {
            if (handler->isRemoved) continue;
            const bool isClaimed = dispatchTargeted(*handler, touch, phase);
            // A claimer that does not swallow lets the loop go on, so several handlers may claim
            // one touch and it also stays in the standard set.
            if (isClaimed && handler->swallowsTouches) {
                if (phase == Phase::Began && !isSwallowed) {
                    _swallowedTouches.push_back(retained(touch));
                    isSwallowed = true;
                }
                break;
            }
        }
        // Also true for a touch held back by a scene change or whose claimer has been removed; no
        // claim is needed to keep it from the standard delegates.
        if (!isSwallowed) continue;
        remaining.erase(std::find(remaining.begin(), remaining.end(), touch));
        if (phase == Phase::Ended || phase == Phase::Cancelled) {
            // Searched again because delegate code has run since the first search, and a change to
            // the vector would invalidate that iterator.
            swallowed = std::find(_swallowedTouches.begin(), _swallowedTouches.end(), touch);
            _swallowedTouches.erase(swallowed);
            touch->release();
        }
    }
    // A set whose touches were all swallowed is not delivered as an empty one.
    if (!remaining.empty()) {
        for (const auto& handler : standard)
            if (!handler->isRemoved) dispatchStandard(*handler, remaining, phase);
    }

    // Released last, since this may free a touch or a delegate removed during the loops.
    for (Touch* touch : touches) touch->release();
    for (Ref* object : held) object->release();
}

}  // namespace engine
