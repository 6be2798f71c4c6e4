// HttpRequest: one request as the serving core hands it to a handler: the
// method, the decoded path and query, the headers, and who sent it. Plain values, owned.
#pragma once

#include <map>
#include <string>

namespace backend {

struct HttpRequest {
    std::string method = "GET";                     // GET, HEAD or OPTIONS
    std::string path;                               // percent-decoded, without the query
    std::multimap<std::string, std::string> query;  // percent-decoded names and values
    std::string clientAddress;
    std::map<std::string, std::string> headers;  // by lower-case name; repeated ones joined by ", "

    bool has(const std::string& name) const { return query.find(name) != query.end(); }
    // The first value of `name`, or empty text.
    std::string value(const std::string& name) const
    {
        const auto found = query.find(name);
        return found == query.end() ? std::string() : found->second;
    }
    // The header `lowerCaseName`, or empty text.
    std::string header(const std::string& lowerCaseName) const
    {
        const auto found = headers.find(lowerCaseName);
        return found == headers.end() ? std::string() : found->second;
    }
};

// Splits a request target into its decoded path and query ('+' reads as a
// space in the query, as browsers send it). False when an escape is broken.
bool parseTarget(const std::string& target, HttpRequest& request);

}  // namespace backend
