#include "network/NetworkLoader.h"

#include <atomic>
#include <new>
#include <system_error>

#include "http/HttpLimits.h"
#include "http/HttpTransfer.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

struct NetworkLoader::Transfer {
    std::string url;
    std::string response;
    bool isSucceeded = false;             // written by the worker before isFinished
    std::atomic<bool> isFinished{false};  // the worker's last write
};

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

bool NetworkLoader::get(Transfer& transfer)
{
    // The same bounds and reply rule as every other request: a reply that is
    // endless, huge, slow, an error page or off http and https is not kept.
    engine::HttpTransfer::Result result = engine::HttpTransfer::perform(transfer.url, engine::HttpLimits());
    if (!result.hasSucceeded) return false;
    transfer.response.assign(result.body.begin(), result.body.end());
    return true;
}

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
    engine::HttpTransfer::initCurl();
    try {
        loader->worker = std::thread([transfer = loader->transfer] {
            transfer->isSucceeded = get(*transfer);
            transfer->isFinished.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        loader->release();
        return nullptr;
    }
    loader->scheduledCheck = new NetworkLoaderCheck(loader);
    scheduler()->schedule(loader->scheduledCheck, engine::selector(&NetworkLoaderCheck::tick), kCheckInterval,
                          engine::Scheduler::repeatForever, kCheckInterval, false);
    return loader;
}

NetworkLoader* NetworkLoader::loadJSONSynchronous(const std::string& url)
{
    Transfer transfer;
    transfer.url = url;
    if (!get(transfer)) return nullptr;
    auto* loader = new (std::nothrow) NetworkLoader();
    if (!loader) return nullptr;
    loader->url = url;
    loader->response = std::move(transfer.response);
    loader->autorelease();
    return loader;
}

void NetworkLoader::check()
{
    if (!transfer->isFinished.load(std::memory_order_acquire)) return;
    scheduledCheck->loader = nullptr;
    scheduler()->unschedule(scheduledCheck, engine::selector(&NetworkLoaderCheck::tick));
    engine::releaseAndClear(scheduledCheck);
    worker.join();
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
