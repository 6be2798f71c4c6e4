// TouchFeed: turns fingers (the mouse, its mirrored twin, real touch contacts,
// scripted touches) into Touch objects and hands them to the touch dispatcher.
// Each finger number maps to one Touch from press to release; the feed
// retains the touches it made while their fingers are down.
#pragma once

#include <map>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Touch;

class TouchFeed {
public:
    struct Contact {
        long finger;
        Vec2 location;
    };

    TouchFeed() = default;
    ~TouchFeed();
    TouchFeed(const TouchFeed&) = delete;
    TouchFeed& operator=(const TouchFeed&) = delete;

    // Each call dispatches one set, each finger at most once (a finger listed
    // twice takes its later contact). A finger already down begins again as
    // a new touch (its old one is cancelled first); moves and ends of fingers
    // that are not down are ignored.
    void begin(const std::vector<Contact>& contacts);
    void move(const std::vector<Contact>& contacts);
    void end(const std::vector<Contact>& contacts);
    void cancel(const std::vector<long>& fingers);
    // Cancels every finger still down (the window lost the pointer, the run ends).
    void cancelAll();

    bool isDown(long finger) const { return _touches.count(finger) != 0; }

private:
    std::map<long, Touch*> _touches;  // retained
};

}  // namespace engine
