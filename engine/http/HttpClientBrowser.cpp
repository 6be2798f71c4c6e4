/*
 * Runs each GET as a browser fetch whose callbacks and one-second timer share a heap-allocated
 * state. Whichever of them first sees success, failure or a broken bound calls end(), which posts
 * the result, frees the state and closes the fetch. The posted task later calls deliver() on the
 * main thread's queue, provided the client still exists. The fetch's user data doubles as the sign
 * of life: once it is null, late callbacks return at once.
 */
#include "http/HttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <functional>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "http/HttpRequest.h"

namespace engine {

namespace {

// One fetch under way: what its callbacks need, owned by the fetch until it ends.
struct FetchState {
    // Holds the request's number and the client's liveness, not the client itself, so it may be
    // called after the client has gone.
    std::function<void(HttpTransfer::Result)> post;
    std::string url;
    HttpLimits limits;
    double lastProgress = 0;  // milliseconds; the stall bound counts from here
    bool hasHeaders = false;  // the connect bound holds until the reply's head has come
    bool hasEnded = false;
    long timer = 0;
};

void end(emscripten_fetch_t* fetch, HttpTransfer::Result result)
{
    auto* state = static_cast<FetchState*>(fetch->userData);
    if (state->hasEnded) return;
    state->hasEnded = true;
    // Stopped before the fetch is closed, since checkBounds() is handed the fetch on each tick.
    emscripten_clear_interval(state->timer);
    if (!result.hasSucceeded)
        log("HttpClient: GET %s failed: %s", HttpClient::redactUrl(state->url).c_str(),
            result.errorText.c_str());
    // Must come before the delete, since post is a member of the state.
    state->post(std::move(result));
    delete state;
    // Cleared before the close, because closing a fetch still in progress calls its error handler,
    // and onError() returns at once when the user data is null.
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
}

HttpTransfer::Result failure(const std::string& why, long status = 0)
{
    HttpTransfer::Result result;
    result.responseCode = status;
    result.errorText = why;
    return result;
}

void onSuccess(emscripten_fetch_t* fetch)
{
    if (!fetch->userData) return;
    HttpTransfer::Result result;
    result.responseCode = fetch->status;
    // A body of exactly 8388608 bytes is kept; one byte more fails the request and is not copied.
    if (fetch->numBytes > HttpLimits::maxBodyBytes)
        return end(fetch, failure("body over 8 MiB", fetch->status));
    result.body.assign(fetch->data, fetch->data + fetch->numBytes);
    result.hasSucceeded = HttpLimits::isKeptStatus(fetch->status);
    if (!result.hasSucceeded) result.errorText = "HTTP status " + std::to_string(fetch->status);
    end(fetch, std::move(result));
}

void onError(emscripten_fetch_t* fetch)
{
    if (!fetch->userData) return;
    // A reply with an error status still carries its code and body; no reply at all has code 0.
    if (fetch->status != 0 && fetch->numBytes <= HttpLimits::maxBodyBytes) {
        // A 404 with a page, for example, ends with code 404, the page as its body and
        // hasSucceeded false.
        HttpTransfer::Result result = failure("HTTP status " + std::to_string(fetch->status), fetch->status);
        if (fetch->data) result.body.assign(fetch->data, fetch->data + fetch->numBytes);
        return end(fetch, std::move(result));
    }
    end(fetch,
        failure(fetch->status == 0 ? "no reply (network error or refused by the browser)" : "body over 8 MiB",
                fetch->status));
}

// An announced length of 9000000 fails at the first event that reports it. Without a length, the
// fetch ends once the offset plus the bytes in hand pass 8388608.
void onProgress(emscripten_fetch_t* fetch)
{
    auto* state = static_cast<FetchState*>(fetch->userData);
    if (!state) return;
    state->lastProgress = emscripten_get_now();
    // An announced or a growing body past the bound ends the fetch before it is all read.
    if (fetch->totalBytes > HttpLimits::maxBodyBytes ||
        fetch->dataOffset + fetch->numBytes > HttpLimits::maxBodyBytes)
        end(fetch, failure("body over 8 MiB", fetch->status));
}

void onReadyStateChange(emscripten_fetch_t* fetch)
{
    auto* state = static_cast<FetchState*>(fetch->userData);
    if (!state) return;
    state->lastProgress = emscripten_get_now();
    if (fetch->readyState >= 2) state->hasHeaders = true;  // HEADERS_RECEIVED
}

// Once a second: the connect and stall bounds, which the browser's fetch does not keep.
void checkBounds(void* data)
{
    auto* fetch = static_cast<emscripten_fetch_t*>(data);
    auto* state = static_cast<FetchState*>(fetch->userData);
    if (!state) return;
    // Time since the last event, not since send(). With the default connect bound of 10 s, an idle
    // time of exactly 10 s still passes, and a tick near 11 s ends the fetch.
    const double idleSeconds = (emscripten_get_now() - state->lastProgress) / 1000;
    if (!state->hasHeaders && idleSeconds > state->limits.connectTimeout)
        end(fetch, failure("no connection within " + std::to_string(state->limits.connectTimeout) + " s"));
    else if (idleSeconds > state->limits.stallTimeout)
        end(fetch, failure("no byte for " + std::to_string(state->limits.stallTimeout) + " s"));
}

}  // namespace

HttpClient::HttpClient() : _liveness(std::make_shared<Liveness>())
{
    _liveness->client = this;
}

HttpClient::~HttpClient()
{
    stop();
}

// Runs from destroyInstance() and again from the destructor. The second pass finds _pending empty,
// so no request is released twice.
void HttpClient::stop()
{
    _isStopping = true;
    // Fetches under way find the client gone and drop their replies.
    _liveness->client = nullptr;
    for (auto& [number, request] : _pending) request->release();
    _pending.clear();
}

void HttpClient::send(HttpRequest* request)
{
    if (!request) return;
    if (_isStopping) {
        log("HttpClient: GET %s not sent: the client is shut down", redactUrl(request->getUrl()).c_str());
        return;
    }
    request->retain();
    const std::uint64_t number = _nextNumber++;
    _pending.emplace(number, request);
    // Counted before the URL is checked, because a refused URL also goes through post, which takes
    // one off.
    ++_unposted;
    std::shared_ptr<Liveness> liveness = _liveness;
    // Replies reach the request on the main thread's queue, as the desktop's do.
    auto post = [liveness, number](HttpTransfer::Result result) {
        // Behind a shared pointer, copies of the task share one body, and the task can still move
        // it out although its captures are const.
        auto shared = std::make_shared<HttpTransfer::Result>(std::move(result));
        MainThreadQueue::getInstance()->post([liveness, number, shared] {
            if (liveness->client) liveness->client->deliver(number, std::move(*shared));
        });
        // Lowered after the queueing, so zero means that the replies are on the queue, not that
        // their callbacks have run.
        if (liveness->client) --liveness->client->_unposted;
    };
    const std::string& url = request->getUrl();
    if (!HttpLimits::isFetchableUrl(url)) {
        log("HttpClient: GET %s failed: only http and https are fetched", redactUrl(url).c_str());
        // Takes the queue as well, so that the callback does not run inside send().
        post(failure("only http and https are fetched"));
        return;
    }
    // Progress starts at the present time, so the connect bound counts from here until a first
    // event comes.
    auto* state = new FetchState{post, url, _limits, emscripten_get_now()};
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds to milliseconds: the default 60 becomes 60000.
    attributes.timeoutMSecs = static_cast<unsigned long>(_limits.totalTimeout) * 1000;
    attributes.onsuccess = onSuccess;
    attributes.onerror = onError;
    attributes.onprogress = onProgress;
    attributes.onreadystatechange = onReadyStateChange;
    attributes.userData = state;
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url.c_str());
    if (fetch && fetch->userData) state->timer = emscripten_set_interval(checkBounds, 1000, fetch);
}

// Fetch callbacks need the browser's event loop, which blocking here would hold up.
void HttpClient::waitForReplies() {}

bool HttpClient::hasRepliesUnderWay()
{
    return _unposted > 0;
}

}  // namespace engine
