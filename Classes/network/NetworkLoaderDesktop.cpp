#include "network/NetworkLoader.h"

#include <memory>
#include <new>
#include <system_error>

#include "http/HttpClient.h"
#include "http/HttpLimits.h"
#include "http/HttpTransfer.h"

bool NetworkLoader::get(Transfer& transfer)
{
    // The same bounds and reply rule as every other request: a reply that is
    // endless, huge, slow, an error page or off http and https is not kept.
    engine::HttpTransfer::Result result = engine::HttpTransfer::perform(transfer.url, engine::HttpLimits());
    if (!result.hasSucceeded) return false;
    transfer.response.assign(result.body.begin(), result.body.end());
    return true;
}

bool NetworkLoader::startTransfer()
{
    engine::HttpTransfer::initCurl();
    // On the virtual clock the frame after this one waits for the transfer,
    // so whether its reply is in by the first check cannot vary between runs.
    std::shared_ptr<void> hold = engine::HttpClient::getInstance()->holdReplies();
    try {
        worker = std::thread([transfer = transfer, hold = std::move(hold)]() mutable {
            transfer->isSucceeded = get(*transfer);
            transfer->isFinished.store(true, std::memory_order_release);
            hold.reset();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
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
