/*
 * Carries out one GET on a libcurl easy handle. The constructor either prepares the handle with
 * its bounds or records a refusal; the handle is then run by the caller or by perform(), with
 * appendBody() collecting the body as it arrives. finish() turns libcurl's code, the oversize flag
 * and the HTTP status into one Result. A refused transfer takes the same path, so callers need no
 * separate error route.
 */
#include "http/HttpTransfer.h"

#include "base/Log.h"
#include "http/CurlLibrary.h"
#include "http/HttpClient.h"

namespace engine {

static_assert(CURL_ERROR_SIZE <= 256, "libcurl's error text must fit the transfer's buffer");

HttpTransfer::HttpTransfer(std::string url, const HttpLimits& limits) : _url(std::move(url))
{
    if (!HttpLimits::isFetchableUrl(_url)) {
        _refusal = "not an http or https address";
        return;
    }
    const CurlLibrary* curl = CurlLibrary::get();
    if (!curl) {
        _refusal = CurlLibrary::getError();
        return;
    }
    CURL* easy = curl->easyInit();
    if (!easy) {
        _refusal = "cannot create a transfer";
        return;
    }
    _handle = easy;
    curl->easySetopt(easy, CURLOPT_URL, _url.c_str());
    curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easySetopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(HttpLimits::maxRedirects));
    // Worker threads must not have libcurl raise signals at them.
    curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Passed as long, here and below, because the option call is variadic and does not convert an
    // int to the type libcurl reads.
    curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectTimeout));
    // With the next option: a speed below 1 byte a second for stallTimeout seconds ends the
    // transfer.
    curl->easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->easySetopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTimeout));
    curl->easySetopt(easy, CURLOPT_TIMEOUT, static_cast<long>(limits.totalTimeout));
    curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpLimits::maxBodyBytes));
    curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::appendBody);
    // libcurl keeps this address and that of the error buffer with the handle, so the object must
    // not move while the handle lives.
    curl->easySetopt(easy, CURLOPT_WRITEDATA, this);
    curl->easySetopt(easy, CURLOPT_ERRORBUFFER, _errorBuffer.data());
    curl->easySetopt(easy, CURLOPT_USERAGENT, "dwell");
}

void HttpTransfer::initCurl()
{
    CurlLibrary::get();
}

HttpTransfer::~HttpTransfer()
{
    // A handle was made through the table, so get() is not null here.
    if (_handle) CurlLibrary::get()->easyCleanup(static_cast<CURL*>(_handle));
}

std::size_t HttpTransfer::appendBody(char* data, std::size_t size, std::size_t count, void* transfer)
{
    auto* self = static_cast<HttpTransfer*>(transfer);
    // With 8388000 bytes held, a piece of 1000 would make 8389000, over the 8388608 allowed, and
    // is refused whole.
    const std::size_t bytes = size * count;
    // A length announced in the headers is checked before the body; a body
    // sent without one is checked as it comes.
    if (self->_body.size() + bytes > HttpLimits::maxBodyBytes) {
        self->_isOversize = true;
        return 0;  // makes libcurl abort the transfer
    }
    self->_body.insert(self->_body.end(), data, data + bytes);
    return bytes;
}

HttpTransfer::Result HttpTransfer::finish(int curlCode)
{
    Result result;
    const auto code = static_cast<CURLcode>(curlCode);
    if (!_handle) {
        result.errorText = _refusal;
    } else {
        const CurlLibrary* curl = CurlLibrary::get();
        curl->easyGetinfo(static_cast<CURL*>(_handle), CURLINFO_RESPONSE_CODE, &result.responseCode);
        // Tested first, because an abort by appendBody() comes back as a write error, whose text
        // would hide the real reason.
        if (_isOversize || code == CURLE_FILESIZE_EXCEEDED) {
            result.errorText = "body over 8 MiB";
        } else if (code != CURLE_OK) {
            // libcurl may leave the buffer empty, in which case its general text for the code is
            // used.
            result.errorText = _errorBuffer[0] ? _errorBuffer.data() : curl->easyStrerror(code);
        } else if (!HttpLimits::isKeptStatus(result.responseCode)) {
            result.errorText = "HTTP status " + std::to_string(result.responseCode);
        } else {
            result.hasSucceeded = true;
        }
        // A 404 completes with CURLE_OK and keeps its body; a transfer cut short hands over none.
        // The move takes the body out of the transfer, so a second call would not return it again.
        if (code == CURLE_OK) result.body = std::move(_body);
    }
    if (!result.hasSucceeded)
        log("HttpTransfer: GET %s failed: %s", HttpClient::redactUrl(_url).c_str(), result.errorText.c_str());
    return result;
}

HttpTransfer::Result HttpTransfer::perform(const std::string& url, const HttpLimits& limits)
{
    HttpTransfer transfer(url, limits);
    // Without a handle nothing is run, and finish() ignores the CURLE_OK given in its place.
    const CURLcode code =
        transfer._handle ? CurlLibrary::get()->easyPerform(static_cast<CURL*>(transfer._handle)) : CURLE_OK;
    return transfer.finish(code);
}

}  // namespace engine
