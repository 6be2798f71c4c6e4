/*
 * Writes cross-origin permission into an answer's header list; the preflight reply takes its
 * origin header from the same function as other replies.
 */
#include "CrossOrigin.h"

namespace backend {

void allowCrossOrigin(HttpAnswer& answer)
{
    // Calling this twice is harmless: HttpServer sends headers with `set`, so the later duplicate
    // replaces the earlier.
    answer.headers.emplace_back("Access-Control-Allow-Origin", "*");
}

HttpAnswer answerPreflight(const HttpRequest& request)
{
    HttpAnswer answer{204, "", "text/plain"};
    allowCrossOrigin(answer);
    answer.headers.emplace_back("Access-Control-Allow-Methods", "GET, HEAD");
    const std::string asked = request.header("access-control-request-headers");
    if (!asked.empty()) answer.headers.emplace_back("Access-Control-Allow-Headers", asked);
    // In seconds: 24 * 3600, one day of reuse, though browsers may cap it lower.
    answer.headers.emplace_back("Access-Control-Max-Age", "86400");
    return answer;
}

}  // namespace backend
