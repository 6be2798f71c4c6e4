// NetworkLoader: fetches a text (the backend's JSON replies) with an HTTP GET
// (the engine's HttpTransfer, so the bounds of every other request hold: size,
// time, http and https only, 2xx replies only), either on a worker thread of
// its own with the callback on the main thread, or on the calling thread. The
// browser build, without threads, fetches through the engine's HttpClient
// under the same bounds and has no synchronous load.
//
// Ownership: `loadJSON` hands the caller its only reference; the caller reads
// the text in its callback and releases the loader then, or when its screen
// goes away. The target is borrowed: releasing the loader is what guarantees
// the callback can no longer reach it. A loader released while its worker is
// still running is gone at once; the worker owns what it touches (the address
// and the text buffer) and its result is dropped when it ends.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "base/Ref.h"
#include "base/Selector.h"

class NetworkLoaderCheck;

class NetworkLoader : public engine::Ref {
public:
    // A new loader owned by the caller, fetching `url`; `callback` runs on
    // `target` on the main thread, at most 0.1 s after a successful transfer
    // (one with a 2xx reply).
    // Null when the worker thread cannot be started.
    static NetworkLoader* loadJSON(const std::string& url, engine::Ref* target,
                                   engine::VoidSelector callback);
    // The same GET on the calling thread: an auto-released loader holding the
    // text, or null when the transfer failed.
    static NetworkLoader* loadJSONSynchronous(const std::string& url);

    std::string getJsonString() const { return response; }
    // True from loadJSON until its transfer has ended and been checked (and
    // the callback, if the load succeeded, has run).
    bool isLoading() const { return scheduledCheck != nullptr; }

    ~NetworkLoader() override;

private:
    // What the worker (in the browser: the fetch) shares with the loader;
    // kept alive by whichever ends last.
    struct Transfer {
        std::string url;
        std::string response;
        bool isSucceeded = false;             // written by the worker before isFinished
        std::atomic<bool> isFinished{false};  // the worker's last write
    };

    NetworkLoader() = default;
    // One GET into `transfer`; true when it succeeded.
    static bool get(Transfer& transfer);
    // Starts the platform's fetch of `transfer` (a worker thread on the
    // desktop, the browser's fetch); false when it cannot be started.
    bool startTransfer();
    // Schedules the 0.1 s check on the main thread.
    void startChecking();
    // The 0.1 s check on the main thread.
    void check();

    friend class NetworkLoaderCheck;

    engine::VoidSelector callback = nullptr;
    engine::Ref* target = nullptr;  // borrowed
    std::thread worker;
    std::string url;
    std::string response;
    std::shared_ptr<Transfer> transfer;
    NetworkLoaderCheck* scheduledCheck = nullptr;  // retained while scheduled
};
