/*
 * Keeps one retained entry per scheduled callback in _entries, which update() walks twice:
 * per-frame updates first, then timers. While _isStepping is set, new entries wait in _added and
 * removal only marks an entry, so the vector being walked keeps its layout. The end of update()
 * merges _added and calls sweep(), which erases the marked entries and releases their targets.
 * Outside a step, adding and removing take effect immediately.
 */
#include "scene/Scheduler.h"

#include <algorithm>

#include "base/Create.h"

namespace engine {

Scheduler* Scheduler::create()
{
    return createObject<Scheduler>();
}

Scheduler::~Scheduler()
{
    unscheduleEverything();
}

Scheduler::Entry* Scheduler::find(Ref* target, TimeSelector method, bool isUpdate)
{
    return const_cast<Entry*>(std::as_const(*this).find(target, method, isUpdate));
}

// Looks in both lists, so something scheduled earlier in the same step counts as a duplicate too.
// Entries marked removed are passed over, so unscheduling and scheduling again within a step makes
// a fresh entry. For updates the method is ignored: a target has at most one.
const Scheduler::Entry* Scheduler::find(Ref* target, TimeSelector method, bool isUpdate) const
{
    for (const std::vector<Entry>* list : {&_entries, &_added})
        for (const Entry& e : *list)
            if (!e.removed && e.target == target && e.isUpdate == isUpdate &&
                (isUpdate || e.method == method))
                return &e;
    return nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, TimeSelector method, bool paused)
{
    if (!target || !method || find(target, method, true)) return;
    target->retain();
    Entry entry{target, method, true, 0, repeatForever, 0, 0, 0, paused, false};
    (_isStepping ? _added : _entries).push_back(entry);
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    if (Entry* e = find(target, nullptr, true)) markRemoved(*e);
    sweep();
}

void Scheduler::schedule(Ref* target, TimeSelector method, float interval, unsigned repeat, float delay,
                         bool paused)
{
    if (!target || !method) return;
    if (Entry* e = find(target, method, false)) {
        // Restarting reuses the entry, which keeps its place in the order, its single retain and
        // its current paused state.
        e->interval = interval;
        e->repeat = repeat;
        e->delay = delay;
        e->elapsed = 0;
        e->timesFired = 0;
        return;
    }
    target->retain();
    Entry entry{target, method, false, interval, repeat, delay, 0, 0, paused, false};
    (_isStepping ? _added : _entries).push_back(entry);
}

void Scheduler::unschedule(Ref* target, TimeSelector method)
{
    if (Entry* e = find(target, method, false)) markRemoved(*e);
    sweep();
}

void Scheduler::unscheduleAll(Ref* target)
{
    for (std::vector<Entry>* list : {&_entries, &_added})
        for (Entry& e : *list)
            if (!e.removed && e.target == target) markRemoved(e);
    sweep();
}

void Scheduler::unscheduleEverything()
{
    for (std::vector<Entry>* list : {&_entries, &_added})
        for (Entry& e : *list)
            if (!e.removed) markRemoved(e);
    sweep();
}

bool Scheduler::isScheduled(Ref* target, TimeSelector method) const
{
    return find(target, method, false) != nullptr;
}

void Scheduler::pauseTarget(Ref* target)
{
    for (std::vector<Entry>* list : {&_entries, &_added})
        for (Entry& e : *list)
            if (e.target == target) e.paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    for (std::vector<Entry>* list : {&_entries, &_added})
        for (Entry& e : *list)
            if (e.target == target) e.paused = false;
}

void Scheduler::markRemoved(Entry& entry)
{
    entry.removed = true;
    _hasRemoved = true;
}

void Scheduler::sweep()
{
    // Erasing during a step would shift entries under the index and reference update() holds.
    // _hasRemoved stays set, so the sweep that ends the step does the work.
    if (_isStepping || !_hasRemoved) return;
    // Cleared before the releases below, so a destructor that unschedules something can set it
    // again and run its own nested sweep.
    _hasRemoved = false;
    // Release after the lists are consistent again: a release may destroy a
    // target whose destructor unschedules.
    std::vector<Ref*> released;
    for (std::vector<Entry>* list : {&_entries, &_added}) {
        for (const Entry& e : *list)
            if (e.removed) released.push_back(e.target);
        list->erase(std::remove_if(list->begin(), list->end(), [](const Entry& e) { return e.removed; }),
                    list->end());
    }
    // A target appears here once per removed entry, which balances the one retain taken for each.
    for (Ref* target : released) target->release();
}

void Scheduler::update(float dt)
{
    _isStepping = true;
    // Indexes, not iterators: callbacks may schedule (into _added) but the
    // entries vector itself only changes outside the step.
    for (int pass = 0; pass < 2; ++pass) {
        const bool updates = pass == 0;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            if (e.removed || e.paused || e.isUpdate != updates) continue;
            if (updates) {
                (e.target->*e.method)(dt);
                continue;
            }
            e.elapsed += dt;
            // With delay 2 and interval 0.5 the first call comes after 2 s and the later ones
            // every 0.5 s.
            const float wait = (e.timesFired == 0 && e.delay > 0) ? e.delay : e.interval;
            // The tolerance keeps float rounding of frame times from costing
            // a whole extra frame.
            if (e.elapsed + 1e-5f < wait) continue;
            const float passed = e.elapsed;
            // Starts again from zero, without carrying the overshoot: interval 0.1 with steps of
            // 0.06 fires at 0.12 and next at 0.24. The counters are settled before the call, so a
            // callback that reschedules itself has its reset kept.
            e.elapsed = 0;
            ++e.timesFired;
            // Repeat 2 means three calls: timesFired reaches 3 on the last. Marking the entry
            // before that call lets the callback schedule the same method anew.
            const bool isLast = e.repeat != repeatForever && e.timesFired > e.repeat;
            if (isLast) markRemoved(e);
            // The entry keeps the target retained until the sweep after the
            // step, so a callback may unschedule its own target.
            (e.target->*e.method)(passed);
        }
    }
    _isStepping = false;
    // Appending keeps scheduling order. It comes before the sweep, which then also drops entries
    // both added and removed during the step.
    for (Entry& e : _added) _entries.push_back(e);
    _added.clear();
    sweep();
}

}  // namespace engine
