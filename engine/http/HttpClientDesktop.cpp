/*
 * Runs the GETs on one worker thread that drives a libcurl multi handle, both made when first
 * needed by send(). Requests cross to the worker through _queued under the mutex; results come
 * back as tasks on the main thread's queue, where deliver() finds the request by number. _pending
 * and the liveness pointer belong to the main thread, so the worker passes numbers and never
 * touches a request. _unposted counts transfers whose reply is not yet on that queue, which is
 * what waitForReplies() watches.
 */
#include "http/HttpClient.h"

#include <mutex>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "http/CurlLibrary.h"
#include "http/HttpRequest.h"

namespace engine {

// libcurl is opened by the first request, not here: a run that sends none never loads it.
HttpClient::HttpClient() : _liveness(std::make_shared<Liveness>())
{
    _liveness->client = this;
}

HttpClient::~HttpClient()
{
    stop();
}

void HttpClient::stop()
{
    {
        // Set under the mutex, so that a waitForReplies() between its check and its sleep cannot
        // miss the change.
        std::lock_guard<std::mutex> lock(_mutex);
        _isStopping = true;
    }
    _posted.notify_all();
    const CurlLibrary* curl = _multi ? CurlLibrary::get() : nullptr;
    if (_multi) curl->multiWakeup(static_cast<CURLM*>(_multi));
    // The worker uses the multi handle until it ends, so the join must come before the clean-up.
    if (_worker.joinable()) _worker.join();
    if (_multi) curl->multiCleanup(static_cast<CURLM*>(_multi));
    _multi = nullptr;
    _liveness->client = nullptr;
    for (auto& [number, request] : _pending) request->release();
    _pending.clear();
}

void HttpClient::send(HttpRequest* request)
{
    if (!request) return;
    bool isStopping = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        isStopping = _isStopping;
    }
    if (isStopping) {
        log("HttpClient: GET %s not sent: the client is shut down", redactUrl(request->getUrl()).c_str());
        return;
    }
    request->retain();
    std::uint64_t number = _nextNumber++;
    _pending.emplace(number, request);
    const CurlLibrary* curl = CurlLibrary::get();
    if (!_multi && curl) _multi = curl->multiInit();
    if (!_multi) {
        // Answered as a failed transfer on the next frame, as one that could not connect would be.
        Result failure;
        failure.errorText = curl ? "cannot create a transfer" : CurlLibrary::getError();
        log("HttpTransfer: GET %s failed: %s", redactUrl(request->getUrl()).c_str(), failure.errorText.c_str());
        // _unposted is left alone on this path: the reply goes onto the queue at once, so there is
        // nothing to wait for.
        std::shared_ptr<Liveness> liveness = _liveness;
        auto shared = std::make_shared<Result>(std::move(failure));
        MainThreadQueue::getInstance()->post([liveness, number, shared] {
            if (liveness->client) liveness->client->deliver(number, std::move(*shared));
        });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The limits are copied, so a later setLimits() does not change this transfer.
        _queued.push_back({number, request->getUrl(), _limits});
        ++_unposted;
        if (!_worker.joinable()) _worker = std::thread(&HttpClient::runWorker, this);
    }
    curl->multiWakeup(static_cast<CURLM*>(_multi));
}

void HttpClient::runWorker()
{
    const CurlLibrary* curl = CurlLibrary::get();
    auto* multi = static_cast<CURLM*>(_multi);
    struct Active {
        std::uint64_t number = 0;
        std::unique_ptr<HttpTransfer> transfer;
    };
    // Keyed by easy handle, which is how libcurl names a finished transfer. The unique_ptr keeps
    // the transfer at one address while its entry moves, since libcurl holds a pointer to it.
    std::map<CURL*, Active> active;
    std::shared_ptr<Liveness> liveness = _liveness;
    auto post = [&](std::uint64_t number, Result result) {
        auto shared = std::make_shared<Result>(std::move(result));
        MainThreadQueue::getInstance()->post([liveness, number, shared] {
            if (liveness->client) liveness->client->deliver(number, std::move(*shared));
        });
        // Follows the post, so that a wait which sees zero finds the reply already queued.
        notePosted();
    };

    for (;;) {
        std::deque<Transfer> arrived;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Transfers still in _queued are dropped here; stop() releases their requests through
            // _pending.
            if (_isStopping) break;
            // Swapped out so that transfers are built without the lock, and send() is not held up
            // meanwhile.
            arrived.swap(_queued);
        }
        for (Transfer& queued : arrived) {
            auto transfer = std::make_unique<HttpTransfer>(std::move(queued.url), queued.limits);
            auto* easy = static_cast<CURL*>(transfer->getHandle());
            if (!easy) {
                // Without a handle finish() ignores the code and reports why the transfer was
                // refused.
                post(queued.number, transfer->finish(CURLE_OK));
                continue;
            }
            curl->multiAddHandle(multi, easy);
            active.emplace(easy, Active{queued.number, std::move(transfer)});
        }

        int running = 0;
        curl->multiPerform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl->multiInfoRead(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Handle and code are read before the handle is removed, because the message does not
            // outlast that call.
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            auto found = active.find(easy);
            Active done = std::move(found->second);
            active.erase(found);
            curl->multiRemoveHandle(multi, easy);
            post(done.number, done.transfer->finish(code));
        }
        // Sleeps for up to a second, less on socket activity or a wake-up. A wake-up sent before
        // the poll begins makes it return at once, so a request queued since the swap does not
        // wait out the second.
        curl->multiPoll(multi, nullptr, 0, 1000, nullptr);
    }

    // Handles leave the multi handle before their transfers are destroyed with the map, and before
    // stop() cleans up the multi handle.
    for (auto& [easy, entry] : active) curl->multiRemoveHandle(multi, easy);
}

void HttpClient::notePosted()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        --_unposted;
    }
    _posted.notify_all();
}

void HttpClient::waitForReplies()
{
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _posted.wait(lock, [this] { return _unposted == 0 || _isStopping; });
    }
    // Holds are only taken on this thread, so none begins during the wait.
    std::unique_lock<std::mutex> lock(_holds->mutex);
    _holds->released.wait(lock, [this] { return _holds->count == 0; });
}

bool HttpClient::hasRepliesUnderWay()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _unposted > 0;
}

}  // namespace engine
