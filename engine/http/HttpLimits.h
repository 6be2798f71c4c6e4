// HttpLimits: the bounds every web request of the program is held to, and the
// rule of which replies count. The libcurl transfers (HttpTransfer, behind the
// HttpClient and the game's own loader) take them from here, and so must any
// other way of fetching (a browser's fetch): one set of time-outs, one body
// bound, one list of protocols, one status rule. A value type; copy freely.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class HttpLimits {
public:
    // A reply body longer than this fails its request, announced or not.
    static constexpr std::size_t maxBodyBytes = 8u << 20;
    static constexpr int maxRedirects = 5;

    // Seconds. A server that trickles bytes passes the stall bound for ever,
    // so every request also has a deadline for the whole transfer.
    int connectTimeout = 10;
    int stallTimeout = 30;
    int totalTimeout = 60;

    // Only "http://" and "https://" addresses are fetched (any case), the
    // targets of redirects included.
    static bool isFetchableUrl(const std::string& url);
    // Only a 2xx reply counts; any other status is a failed request, its
    // body read by nobody.
    static bool isKeptStatus(long status) { return status >= 200 && status <= 299; }
};

}  // namespace engine
