#include "http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

namespace engine {

namespace {

HttpClient* instance = nullptr;

struct Download {
    std::vector<char> body;
    bool isOversize = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto* download = static_cast<Download*>(userData);
    std::size_t bytes = size * count;
    if (download->body.size() + bytes > HttpClient::maxBodyBytes) {
        download->isOversize = true;
        return 0;  // makes libcurl abort the transfer
    }
    download->body.insert(download->body.end(), data, data + bytes);
    return bytes;
}

}  // namespace

HttpClient* HttpClient::getInstance()
{
    if (!instance) instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance()
{
    if (!instance) return;
    instance->stop();
    instance->release();
    instance = nullptr;
}

HttpClient::HttpClient() : _liveness(std::make_shared<Liveness>())
{
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _liveness->client = this;
    _multi = curl_multi_init();
}

HttpClient::~HttpClient()
{
    stop();
}

void HttpClient::stop()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _isStopping = true;
    }
    _posted.notify_all();
    if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
    if (_worker.joinable()) _worker.join();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
    _multi = nullptr;
    _liveness->client = nullptr;
    for (auto& [number, request] : _pending) request->release();
    _pending.clear();
}

void HttpClient::send(HttpRequest* request)
{
    if (!request) return;
    if (!_multi) {
        log("HttpClient: GET %s not sent: the client is shut down", redactUrl(request->getUrl()).c_str());
        return;
    }
    request->retain();
    std::uint64_t number = _nextNumber++;
    _pending.emplace(number, request);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queued.push_back({number, request->getUrl(), _connectTimeout, _stallTimeout});
        ++_unposted;
        if (!_worker.joinable()) _worker = std::thread(&HttpClient::runWorker, this);
    }
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

void HttpClient::runWorker()
{
    auto* multi = static_cast<CURLM*>(_multi);
    struct Active {
        Transfer transfer;
        Download download;
    };
    std::map<CURL*, std::unique_ptr<Active>> active;
    std::shared_ptr<Liveness> liveness = _liveness;

    for (;;) {
        std::deque<Transfer> arrived;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_isStopping) break;
            arrived.swap(_queued);
        }
        for (Transfer& transfer : arrived) {
            CURL* easy = curl_easy_init();
            auto entry = std::make_unique<Active>();
            entry->transfer = std::move(transfer);
            if (!easy) {
                std::uint64_t number = entry->transfer.number;
                MainThreadQueue::getInstance()->post([liveness, number] {
                    Result result;
                    result.errorText = "cannot create a transfer";
                    if (liveness->client) liveness->client->deliver(number, std::move(result));
                });
                notePosted();
                continue;
            }
            curl_easy_setopt(easy, CURLOPT_URL, entry->transfer.url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(entry->transfer.connectTimeout));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(entry->transfer.stallTimeout));
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &entry->download);
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, entry->download.errorBuffer);
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "dwell");
            curl_multi_add_handle(multi, easy);
            active.emplace(easy, std::move(entry));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            auto found = active.find(easy);
            std::unique_ptr<Active> entry = std::move(found->second);
            active.erase(found);

            Result result;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.responseCode);
            if (entry->download.isOversize || code == CURLE_FILESIZE_EXCEEDED) {
                result.errorText = "body over 8 MiB";
            } else if (code != CURLE_OK) {
                result.errorText = entry->download.errorBuffer[0] ? entry->download.errorBuffer
                                                                  : curl_easy_strerror(code);
            } else if (result.responseCode < 200 || result.responseCode > 299) {
                result.errorText = "HTTP status " + std::to_string(result.responseCode);
            } else {
                result.hasSucceeded = true;
            }
            if (code == CURLE_OK) result.body = std::move(entry->download.body);
            if (!result.hasSucceeded) {
                log("HttpClient: GET %s failed: %s", redactUrl(entry->transfer.url).c_str(),
                    result.errorText.c_str());
            }
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);

            std::uint64_t number = entry->transfer.number;
            auto shared = std::make_shared<Result>(std::move(result));
            MainThreadQueue::getInstance()->post([liveness, number, shared] {
                if (liveness->client) liveness->client->deliver(number, std::move(*shared));
            });
            notePosted();
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    for (auto& [easy, entry] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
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
    std::unique_lock<std::mutex> lock(_mutex);
    _posted.wait(lock, [this] { return _unposted == 0 || _isStopping; });
}

void HttpClient::deliver(std::uint64_t number, Result result)
{
    auto found = _pending.find(number);
    if (found == _pending.end()) return;
    HttpRequest* request = found->second;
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
