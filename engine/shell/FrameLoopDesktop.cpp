/*
 * Steps frames on the calling thread until the steps report they are done, then finishes them and
 * returns their exit code. On the virtual clock the frame interval is passed straight through as
 * dt, with no sleeping.
 */
#include "shell/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

bool FrameLoop::isOnVirtualClock(const ShellOptions& options)
{
    return options.isHeadless && !options.isRealtime;
}

bool FrameLoop::isSizedByWindow()
{
    return true;
}

int FrameLoop::run(std::shared_ptr<FrameSteps> steps, const ShellOptions& options)
{
    using Clock = std::chrono::steady_clock;
    const bool followsClock = !isOnVirtualClock(options);
    Clock::time_point last = Clock::now();
    Clock::time_point next = last;
    while (!steps->isDone()) {
        float dt = static_cast<float>(steps->getFrameInterval());
        if (followsClock) {
            // Advances from the previous deadline and not from the time of waking, so a late
            // wake-up does not add up: with 20 ms frames, waking at 103 for a deadline of 100
            // still leaves the next at 120.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
            const Clock::time_point now = Clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else if (now - next > std::chrono::milliseconds(250))
                next = now;  // fell far behind: no catching up
            const Clock::time_point woke = Clock::now();
            // A long stall (a debugger, a suspended laptop) must not jump the game ahead.
            dt = std::min(0.25f, std::chrono::duration<float>(woke - last).count());
            last = woke;
        }
        steps->stepFrame(dt);
    }
    return steps->finish();
}

}  // namespace engine
