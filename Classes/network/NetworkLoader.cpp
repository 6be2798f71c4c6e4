#include "network/NetworkLoader.h"

#include <atomic>

#include "scene/Director.h"
#include "scene/Scheduler.h"

// The scheduled side of a loader: the scheduler retains its targets, and a
// loader must not be kept alive by its own check (its caller's release has to
// end it), so the check is a small object of its own that the loader
// disconnects when it goes.
class NetworkLoaderCheck : public engine::Ref {
public:
    explicit NetworkLoaderCheck(NetworkLoader* loader) : loader(loader) {}

    void tick(float)
    {
        // The callback may release the loader, and the loader's release drops
        // the last other reference to this check.
        retain();
        if (loader) loader->check();
        release();
    }

    NetworkLoader* loader;  // borrowed; cleared by the loader when it goes
};

namespace {

constexpr float kCheckInterval = 0.1f;

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

void NetworkLoader::startChecking()
{
    scheduledCheck = new NetworkLoaderCheck(this);
    scheduler()->schedule(scheduledCheck, engine::selector(&NetworkLoaderCheck::tick), kCheckInterval,
                          engine::Scheduler::repeatForever, kCheckInterval, false);
}

void NetworkLoader::check()
{
    if (!transfer->isFinished.load(std::memory_order_acquire)) return;
    scheduledCheck->loader = nullptr;
    scheduler()->unschedule(scheduledCheck, engine::selector(&NetworkLoaderCheck::tick));
    engine::releaseAndClear(scheduledCheck);
    if (worker.joinable()) worker.join();
    const bool isSucceeded = transfer->isSucceeded;
    if (isSucceeded) response = std::move(transfer->response);
    transfer.reset();
    // Last: the callback may release this loader.
    if (isSucceeded && target && callback) (target->*callback)();
}

NetworkLoader::~NetworkLoader()
{
    if (scheduledCheck) {
        scheduledCheck->loader = nullptr;
        scheduler()->unschedule(scheduledCheck, engine::selector(&NetworkLoaderCheck::tick));
        engine::releaseAndClear(scheduledCheck);
    }
    if (!worker.joinable()) return;
    // A finished worker joins at once; a running one is left to end on its own
    // (within the requests' total time-out, far too long to hold a frame).
    if (transfer->isFinished.load(std::memory_order_acquire)) {
        worker.join();
    } else {
        worker.detach();
    }
}
