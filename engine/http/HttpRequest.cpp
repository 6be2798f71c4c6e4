/*
 * Keeps a request's target retained until it is replaced or the request is destroyed.
 */
#include "http/HttpRequest.h"

#include "base/Create.h"

namespace engine {

HttpRequest* HttpRequest::create()
{
    return createObject<HttpRequest>();
}

HttpRequest::~HttpRequest()
{
    releaseAndClear(_target);
}

void HttpRequest::setResponseCallback(Ref* target, HttpSelector selector)
{
    // Retaining first keeps the target alive when the same one is set again.
    retained(target);
    releaseAndClear(_target);
    _target = target;
    _selector = selector;
}

}  // namespace engine
