// HttpTransfer: one GET on libcurl held to HttpLimits: the easy handle with
// every bound set, the body it receives and what the transfer came to. The
// HttpClient runs its transfers on a multi handle; perform() runs one on the
// calling thread (the game's loader does, on a worker of its own). A transfer
// owns its handle and its body; it stays where it was made, since libcurl
// writes into it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "http/HttpLimits.h"

namespace engine {

class HttpTransfer {
public:
    struct Result {
        bool hasSucceeded = false;  // completed, in bounds, with a 2xx status
        long responseCode = 0;      // 0 when no reply came
        std::vector<char> body;     // the body of a completed transfer, whatever its status
        std::string errorText;      // why it failed; empty on success
    };

    HttpTransfer(std::string url, const HttpLimits& limits);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // The libcurl easy handle (a CURL*) ready to perform, or null when the
    // address is not fetched or libcurl could not make a handle; finish()
    // then says why.
    void* getHandle() const { return _handle; }
    const std::string& getUrl() const { return _url; }

    // What the transfer came to, given libcurl's result code for it (ignored
    // without a handle); logs a failure, without secret query values, and
    // hands over the body.
    Result finish(int curlCode);

    // One GET on the calling thread, bounded by `limits`.
    static Result perform(const std::string& url, const HttpLimits& limits);

    // Opens libcurl and does its process-wide set-up, once, before any handle
    // (multi handles included) is made; safe from any thread. A transfer
    // made when libcurl cannot be opened has no handle, and finish() says why.
    static void initCurl();

private:
    static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* transfer);

    std::string _url;
    void* _handle = nullptr;  // CURL*, owned
    std::string _refusal;     // set when there is no handle
    std::vector<char> _body;
    bool _isOversize = false;
    std::array<char, 256> _errorBuffer{};
};

}  // namespace engine
