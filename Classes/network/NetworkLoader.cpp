#include "network/NetworkLoader.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <new>
#include <system_error>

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

// libcurl's global set-up is not safe to race; do it once, before any worker.
void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

std::size_t NetworkLoader::writeData(char* data, std::size_t size, std::size_t count, void* buffer)
{
    if (!buffer) return 0;
    static_cast<std::string*>(buffer)->append(data, size * count);
    return size * count;
}

bool NetworkLoader::get(Transfer& transfer)
{
    initCurl();
    CURL* handle = curl_easy_init();
    if (!handle) return false;
    std::string buffer;
    curl_easy_setopt(handle, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // Worker threads must not have libcurl raise signals at them.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &NetworkLoader::writeData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &buffer);
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    if (result != CURLE_OK) return false;
    transfer.response = std::move(buffer);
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
    initCurl();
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
    // (no time-out is set, so waiting could hold the frame for ever).
    if (transfer->isFinished.load(std::memory_order_acquire)) {
        worker.join();
    } else {
        worker.detach();
    }
}
