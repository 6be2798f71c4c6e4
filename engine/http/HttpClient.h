// HttpClient: asynchronous HTTP GET. On the desktop transfers run on one
// worker thread with libcurl (HttpClientDesktop), in the browser through its
// fetch (HttpClientBrowser), under the same bounds and reply rule. Each
// response is handed to its request's (target, selector) on the main thread,
// from the base layer's MainThreadQueue during the frame step, with the
// client as sender. The client retains each request from send()
// until its callback has run.
//
// Each transfer is held to the client's HttpLimits (body size, connect, stall
// and total time-outs, protocols, 2xx replies only); one that breaks them fails
// its own request only. destroyInstance() ends
// transfers in flight without waiting for them; their callbacks never run.
// URLs reach the log without their query (redactUrl): a request's key, access
// token and the player's name travel there.
// waitForReplies() lets a run on a virtual clock take every reply on the frame
// after its request, so that the network's pace cannot change the game; the
// total time-out keeps that wait finite. A transfer made on a thread of its
// own (the game's JSON loader) joins that wait through holdReplies().
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Ref.h"
#include "http/HttpLimits.h"
#include "http/HttpTransfer.h"

namespace engine {

class HttpRequest;

class HttpClient : public Ref {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    // Queues a GET of the request's URL. Only http and https are fetched,
    // redirects included.
    void send(HttpRequest* request);

    // The bounds of requests sent afterwards.
    void setLimits(const HttpLimits& limits) { _limits = limits; }
    const HttpLimits& getLimits() const { return _limits; }
    // Requests sent and not yet called back.
    std::size_t getPendingCount() const { return _pending.size(); }
    // Blocks until every request sent so far has its reply waiting for the
    // main thread (each transfer is bounded by its time-outs). Main thread.
    // In the browser, which cannot block, it returns at once: the frame loop
    // holds the next frame while hasRepliesUnderWay() instead.
    void waitForReplies();
    // Whether a request sent has no reply waiting for the main thread yet.
    bool hasRepliesUnderWay();
    // Makes waitForReplies() also wait until the hold returned is let go: for
    // a transfer run on a thread of its own, which then ends by the frame after
    // it began on the virtual clock as the client's own replies do. Taken on
    // the main thread; let go on any thread, also after the client has gone.
    std::shared_ptr<void> holdReplies();

    // The URL as it may be logged: scheme, host and path, without the query,
    // the fragment or a user and password.
    static std::string redactUrl(const std::string& url);

private:
    struct Transfer {
        std::uint64_t number = 0;
        std::string url;
        HttpLimits limits;
    };
    using Result = HttpTransfer::Result;
    // Shared with the tasks posted to the main thread, which must find out
    // whether the client still exists when they run.
    struct Liveness {
        HttpClient* client = nullptr;
    };

    HttpClient();
    ~HttpClient() override;
    void stop();
    void runWorker();
    void deliver(std::uint64_t number, Result result);
    void notePosted();  // worker: one more reply is on the main thread's queue

    // The holds of holdReplies(), shared with the holds themselves.
    struct Holds {
        std::mutex mutex;
        std::condition_variable released;
        std::size_t count = 0;  // guarded by mutex
    };

    std::shared_ptr<Liveness> _liveness;
    std::shared_ptr<Holds> _holds = std::make_shared<Holds>();
    std::map<std::uint64_t, HttpRequest*> _pending;  // retained; main thread only
    std::uint64_t _nextNumber = 1;
    HttpLimits _limits;

    std::mutex _mutex;
    std::deque<Transfer> _queued;  // guarded by _mutex
    bool _isStopping = false;      // guarded by _mutex
    std::size_t _unposted = 0;     // sent, reply not yet posted; guarded by _mutex
    std::condition_variable _posted;
    void* _multi = nullptr;  // the curl multi handle, made by the first send(); used by the worker; wakeup is thread-safe
    std::thread _worker;
};

}  // namespace engine
