/*
 * Holds what both ways of fetching share: the one client, the hand-over of a result to its
 * request's callback, the holds that lengthen a wait, and the shortening of URLs for the log.
 * send() files a request in _pending under a number, and deliver() takes it out by that number
 * when the result arrives.
 */
#include "http/HttpClient.h"

#include "base/Log.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

namespace engine {

namespace {

HttpClient* instance = nullptr;

}  // namespace

HttpClient* HttpClient::getInstance()
{
    if (!instance) instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance()
{
    if (!instance) return;
    // Called outright, because a reference held elsewhere, as by deliver() during a callback,
    // would put the destructor off.
    instance->stop();
    instance->release();
    instance = nullptr;
}

void HttpClient::deliver(std::uint64_t number, Result result)
{
    auto found = _pending.find(number);
    if (found == _pending.end()) return;
    HttpRequest* request = found->second;
    // Taken out before the callback runs, so that a stop() from inside it does not release this
    // request a second time.
    _pending.erase(found);

    auto* response = new HttpResponse();
    response->init(request);
    response->setResult(result.hasSucceeded, result.responseCode, std::move(result.body),
                        std::move(result.errorText));
    Ref* target = request->getTarget();
    HttpSelector selector = request->getSelector();
    if (target && selector) {
        // The client stays alive for the call even if the callback shuts it down.
        retain();
        (target->*selector)(this, response);
        release();
    }
    response->release();
    request->release();
}

std::shared_ptr<void> HttpClient::holdReplies()
{
    std::shared_ptr<Holds> holds = _holds;
    {
        std::lock_guard<std::mutex> lock(holds->mutex);
        ++holds->count;
    }
    // The pointer is null, but the deleter still runs once, when the last copy of the hold goes.
    // It captures the Holds, not the client.
    return std::shared_ptr<void>(nullptr, [holds](void*) {
        {
            std::lock_guard<std::mutex> lock(holds->mutex);
            --holds->count;
        }
        holds->released.notify_all();
    });
}

std::string HttpClient::redactUrl(const std::string& url)
{
    std::string shown = url.substr(0, url.find_first_of("?#"));
    // User and password before the host are as secret as the query.
    const std::size_t scheme = shown.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t at = shown.find('@', hostStart);
    if (at != std::string::npos && at < shown.find('/', hostStart))
        shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

}  // namespace engine
