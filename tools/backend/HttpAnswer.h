// HttpAnswer: what one request handler of dwell-backend answers, before the
// serving core turns it into an HTTP response. Plain values, owned.
#pragma once

#include <string>

namespace backend {

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

}  // namespace backend
