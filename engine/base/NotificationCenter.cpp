/*
 * Keeps registrations in one list ordered by time of adding, and delivers a post by walking a copy
 * of the matching ones. The serial number given to each registration ties the copy to the live
 * list: before each call, the post checks that the serial is still registered. That lets a
 * selector add or remove observers, itself included, in the middle of a delivery.
 */
#include "base/NotificationCenter.h"

#include <algorithm>

namespace engine {

namespace {
NotificationCenter* instance = nullptr;
}  // namespace

NotificationCenter* NotificationCenter::getInstance()
{
    if (!instance) instance = new NotificationCenter();
    return instance;
}

void NotificationCenter::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

void NotificationCenter::addObserver(Ref* target, Selector selector, const std::string& name)
{
    if (!target || !selector) return;
    for (const auto& o : _observers) {
        if (o.target == target && o.selector == selector && o.name == name) return;
    }
    // Serials are not reused, so a pair removed and added again during a post has a new one and is
    // not called until the next post.
    _observers.push_back({target, selector, name, _nextSerial++});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name)
{
    std::erase_if(_observers, [&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(Ref* target)
{
    std::erase_if(_observers, [&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    std::vector<Observer> snapshot;
    for (const auto& o : _observers) {
        if (o.name == name) snapshot.push_back(o);
    }
    for (const auto& o : snapshot) {
        if (isRegistered(o.serial)) (o.target->*o.selector)(object);
    }
}

std::size_t NotificationCenter::getObserverCount(const std::string& name) const
{
    return static_cast<std::size_t>(
        std::count_if(_observers.begin(), _observers.end(), [&](const Observer& o) { return o.name == name; }));
}

bool NotificationCenter::isRegistered(std::uint64_t serial) const
{
    return std::any_of(_observers.begin(), _observers.end(), [&](const Observer& o) { return o.serial == serial; });
}

}  // namespace engine
