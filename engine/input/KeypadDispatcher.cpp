/*
 * Passes key presses and wheel turns to the registered delegates. dispatch() tells them oldest
 * first; offer() asks them newest first and stops at the first that says yes. Both walk a copy of
 * _handlers that shares its Handler objects with the live list, so a removal made inside a
 * callback shows up in the walk through isRemoved. During a scene transition both return at once.
 */
#include "input/KeypadDispatcher.h"

#include <algorithm>

#include "base/Ref.h"
#include "input/KeypadDelegate.h"
#include "scene/Director.h"

namespace engine {

namespace {
KeypadDispatcher* instance = nullptr;
}  // namespace

KeypadDispatcher* KeypadDispatcher::getInstance()
{
    if (!instance) instance = new KeypadDispatcher();
    return instance;
}

void KeypadDispatcher::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate)
{
    if (!delegate || hasDelegate(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    // Null when the delegate is not a Ref; nothing then keeps it alive during a delivery, so it
    // must be removed before it is deleted.
    handler->object = dynamic_cast<Ref*>(delegate);
    _handlers.push_back(std::move(handler));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate)
{
    auto it = std::find_if(_handlers.begin(), _handlers.end(),
                           [&](const auto& h) { return h->delegate == delegate; });
    if (it == _handlers.end()) return;
    (*it)->isRemoved = true;
    _handlers.erase(it);
}

void KeypadDispatcher::removeAllDelegates()
{
    // The flags are set before the list is cleared, as a delivery in progress sees only those.
    for (auto& h : _handlers) h->isRemoved = true;
    _handlers.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const
{
    return std::any_of(_handlers.begin(), _handlers.end(),
                       [&](const auto& h) { return h->delegate == delegate; });
}

void KeypadDispatcher::backClicked()
{
    dispatch(&KeypadDelegate::keyBackClicked);
}
void KeypadDispatcher::menuClicked()
{
    dispatch(&KeypadDelegate::keyMenuClicked);
}

bool KeypadDispatcher::keyPressed(Key key)
{
    return offer([&](KeypadDelegate* delegate) { return delegate->keyPressed(key); });
}

bool KeypadDispatcher::wheelScrolled(float notches, const Vec2& location)
{
    return offer([&](KeypadDelegate* delegate) { return delegate->wheelScrolled(notches, location); });
}

template <typename Deliver>
bool KeypadDispatcher::offer(Deliver deliver)
{
    if (Director::getInstance()->isInTransition()) return false;
    const auto handlers = _handlers;
    // Held until the walk is over, since a callback may remove and release its own delegate.
    std::vector<Ref*> held;
    for (const auto& h : handlers)
        if (h->object) held.push_back(retained(h->object));
    bool isUsed = false;
    // With delegates registered first, second and third, and the second using the key, the third
    // and second are asked and the first is not.
    for (auto it = handlers.rbegin(); it != handlers.rend() && !isUsed; ++it)
        if (!(*it)->isRemoved) isUsed = deliver((*it)->delegate);
    for (Ref* object : held) object->release();
    return isUsed;
}

void KeypadDispatcher::dispatch(void (KeypadDelegate::*key)())
{
    // As with touches: a press while one scene slides over another would
    // reach both, and could start a second change of scene.
    if (Director::getInstance()->isInTransition()) return;
    const auto handlers = _handlers;
    std::vector<Ref*> held;
    for (const auto& h : handlers)
        if (h->object) held.push_back(retained(h->object));
    for (const auto& h : handlers)
        if (!h->isRemoved) (h->delegate->*key)();
    for (Ref* object : held) object->release();
}

}  // namespace engine
