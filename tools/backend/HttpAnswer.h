// HttpAnswer: what one request handler of dwell-backend answers, before the
// serving core turns it into an HTTP response. Plain values, owned.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace backend {

struct HttpAnswer {
    HttpAnswer(int status = 200, std::string body = {}, std::string contentType = "application/json")
        : status(status), body(std::move(body)), contentType(std::move(contentType))
    {
    }

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // sent as they stand
};

}  // namespace backend
