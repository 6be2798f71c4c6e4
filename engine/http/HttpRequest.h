// HttpRequest: one GET request for the HttpClient: a URL, a tag for the
// caller's own use, and the (target, selector) pair the response goes to.
// The request retains its target, so the target lives at least until the
// response callback has run; the client retains the request until then.
#pragma once

#include <string>

#include "base/Ref.h"

namespace engine {

class HttpResponse;

// A member function called with the client that sent the request and the
// response; the response is only valid during the call unless retained.
using HttpSelector = void (Ref::*)(Ref* sender, HttpResponse* response);

template <class T>
constexpr HttpSelector httpSelector(void (T::*method)(Ref*, HttpResponse*))
{
    return static_cast<HttpSelector>(method);
}

class HttpRequest : public Ref {
public:
    static HttpRequest* create();

    HttpRequest() = default;
    ~HttpRequest() override;
    bool init() { return true; }

    void setUrl(std::string url) { _url = std::move(url); }
    const std::string& getUrl() const { return _url; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    const std::string& getTag() const { return _tag; }

    // Retains the target (and releases the previous one). A null target or
    // selector means nobody is told about the response.
    void setResponseCallback(Ref* target, HttpSelector selector);
    Ref* getTarget() const { return _target; }
    HttpSelector getSelector() const { return _selector; }

private:
    std::string _url;
    std::string _tag;
    Ref* _target = nullptr;  // retained
    HttpSelector _selector = nullptr;
};

}  // namespace engine
