#include "network/NetworkLoader.h"

#include <atomic>
#include <new>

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

constexpr float checkInterval = 0.1f;

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

NetworkLoader* NetworkLoader::loadJSON(const std::string& url, engine::Ref* target,
                                       engine::VoidSelector callback)
{
    auto* loader = new (std::nothrow) NetworkLoader();
    if (!loader) return nullptr;
    loader->target = target;
    loader->callback = callback;
    loader->url = url;
    loader->transfer = std::make_shared<Transfer>();
    loader->transfer->url = url;
    if (!loader->startTransfer()) {
        loader->release();
        return nullptr;
    }
    loader->startChecking();
    return loader;
}

void NetworkLoader::startChecking()
{
    scheduledCheck = new NetworkLoaderCheck(this);
    scheduler()->schedule(scheduledCheck, engine::selector(&NetworkLoaderCheck::tick), checkInterval,
                          engine::Scheduler::repeatForever, checkInterval, false);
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
