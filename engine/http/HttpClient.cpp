#include "http/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "base/Log.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

namespace engine {

namespace {

HttpClient* instance = nullptr;

bool isSecretName(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"token", "password", "secret"}) {
        if (name.find(word) != std::string::npos) return true;
    }
    return false;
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
    std::size_t query = url.find('?');
    if (query == std::string::npos) return url;
    std::size_t fragment = url.find('#', query);
    std::string end = fragment == std::string::npos ? "" : url.substr(fragment);
    std::string params =
        url.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);

    std::string redacted = url.substr(0, query + 1);
    std::size_t at = 0;
    while (at <= params.size()) {
        std::size_t next = params.find('&', at);
        if (next == std::string::npos) next = params.size();
        std::string pair = params.substr(at, next - at);
        std::size_t equals = pair.find('=');
        if (equals != std::string::npos && isSecretName(pair.substr(0, equals))) {
            pair = pair.substr(0, equals + 1) + "<redacted>";
        }
        redacted += pair;
        if (next < params.size()) redacted += '&';
        at = next + 1;
    }
    return redacted + end;
}

}  // namespace engine
