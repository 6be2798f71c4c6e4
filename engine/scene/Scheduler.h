// Scheduler: calls member functions of engine objects as time passes: every
// frame, or every so many seconds a number of times. It retains each target
// while anything of the target is scheduled. The director owns the one
// scheduler and steps it once per frame.
//
// Stepping rule: in each step the per-frame updates run first, in the order
// they were scheduled, then the timed callbacks in the order they were
// scheduled. A timed callback fires at most once per step, when the time
// since it last fired (since it was scheduled, for the first firing) reaches
// its interval (its delay, for the first firing when it has one), within
// 1e-5 s, and is passed that time. Callbacks scheduled during a step first
// run in the next step; callbacks removed during a step do not run again,
// also in that step.
#pragma once

#include <cstddef>
#include <vector>

#include "base/Ref.h"
#include "base/Selector.h"

namespace engine {

class Scheduler : public Ref {
public:
    static constexpr unsigned repeatForever = 0xffffffffu;

    static Scheduler* create();
    bool init() { return true; }
    ~Scheduler() override;

    // Every step, before the timed callbacks. Scheduling the same target
    // twice keeps the first.
    void scheduleUpdate(Ref* target, TimeSelector method, bool paused);
    void unscheduleUpdate(Ref* target);
    // Fires 1 + repeat times (repeatForever: until unscheduled): first
    // `delay` seconds from now (`interval` seconds when there is no delay),
    // then every `interval` seconds (0: every step). Scheduling a method that is already scheduled changes
    // its interval, repeat and delay and starts it over.
    void schedule(Ref* target, TimeSelector method, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(Ref* target, TimeSelector method);
    // Removes the target's update and all its timed callbacks.
    void unscheduleAll(Ref* target);
    // Removes everything (the director's reset).
    void unscheduleEverything();
    bool isScheduled(Ref* target, TimeSelector method) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);

    // One step of `dt` seconds.
    void update(float dt);

private:
    struct Entry {
        Ref* target;  // retained
        TimeSelector method;
        bool isUpdate;
        float interval;
        unsigned repeat;
        float delay;
        float elapsed;
        unsigned timesFired;
        bool paused;
        bool removed;
    };

    Entry* find(Ref* target, TimeSelector method, bool isUpdate);
    const Entry* find(Ref* target, TimeSelector method, bool isUpdate) const;
    void markRemoved(Entry& entry);
    void sweep();

    std::vector<Entry> _entries;  // updates and timers, in scheduling order
    std::vector<Entry> _added;    // scheduled during a step
    bool _isStepping = false;
    bool _hasRemoved = false;
};

}  // namespace engine
