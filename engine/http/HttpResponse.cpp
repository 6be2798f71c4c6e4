/*
 * Builds a response that retains its request until destruction and takes over the body and error
 * text it is given.
 */
#include "http/HttpResponse.h"

#include "base/Create.h"
#include "http/HttpRequest.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request)
{
    return createObject<HttpResponse>(request);
}

HttpResponse::~HttpResponse()
{
    releaseAndClear(_request);
}

bool HttpResponse::init(HttpRequest* request)
{
    // Call init once: a second call would overwrite this pointer without releasing the first
    // request.
    _request = retained(request);
    return true;
}

void HttpResponse::setResult(bool hasSucceeded, long responseCode, std::vector<char> body, std::string errorText)
{
    _hasSucceeded = hasSucceeded;
    _responseCode = responseCode;
    _body = std::move(body);
    _errorText = std::move(errorText);
}

}  // namespace engine
