// NotificationCenter: named broadcasts to observers on the main thread. An
// observer is a (target, selector) pair registered for one name; the target
// is borrowed, not retained, so it removes itself before it is destroyed.
// Observers added or removed while a notification is delivered are safe: a
// removed observer is not called, a new one waits for the next post.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selector.h"

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    static void destroyInstance();

    // Registering the same target, selector and name again changes nothing.
    void addObserver(Ref* target, Selector selector, const std::string& name);
    void removeObserver(Ref* target, const std::string& name);
    // Every registration of the target.
    void removeAllObservers(Ref* target);
    // Calls each observer of the name, in registration order, with `object`
    // (may be null) as the selector's argument.
    void postNotification(const std::string& name, Ref* object = nullptr);
    std::size_t getObserverCount(const std::string& name) const;

private:
    struct Observer {
        Ref* target;
        Selector selector;
        std::string name;
        std::uint64_t serial;
    };

    NotificationCenter() = default;
    bool isRegistered(std::uint64_t serial) const;

    std::vector<Observer> _observers;
    std::uint64_t _nextSerial = 1;
};

}  // namespace engine
