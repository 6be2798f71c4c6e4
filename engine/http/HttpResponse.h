// HttpResponse: what came back for one HttpRequest, which it retains. A
// response has succeeded when the transfer completed with a 2xx status; an
// error status still carries its code and body, a failed transfer has code 0
// and says why in the error text.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class HttpRequest;

class HttpResponse : public Ref {
public:
    static HttpResponse* create(HttpRequest* request);

    HttpResponse() = default;
    ~HttpResponse() override;
    bool init(HttpRequest* request);

    HttpRequest* getRequest() const { return _request; }
    bool hasSucceeded() const { return _hasSucceeded; }
    long getResponseCode() const { return _responseCode; }
    const std::vector<char>& getResponseData() const { return _body; }
    std::string getResponseText() const { return std::string(_body.begin(), _body.end()); }
    const std::string& getErrorText() const { return _errorText; }

    void setResult(bool hasSucceeded, long responseCode, std::vector<char> body, std::string errorText);

private:
    HttpRequest* _request = nullptr;  // retained
    bool _hasSucceeded = false;
    long _responseCode = 0;
    std::vector<char> _body;
    std::string _errorText;
};

}  // namespace engine
